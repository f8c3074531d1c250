// What the font cache saves at start-up: the first text measurement of a fresh process, with
// the kit's small cache file in place and with fontconfig asked (an empty cache directory).
// Prints the medians of several runs and the ratio of the two.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <Font.h>
#include <OS.h>

namespace {

const int kRuns = 15;

// In the child: the time of the first measurements of the three fonts, in microseconds.
int _Child()
{
    bigtime_t start = system_time();
    float width = be_plain_font->StringWidth("Vantrel Preferences");
    font_height height;
    be_bold_font->GetHeight(&height);
    width += be_fixed_font->StringWidth("0123");
    bigtime_t elapsed = system_time() - start;
    printf("%lld %d\n", (long long)elapsed, width > 0 ? 1 : 0);
    return 0;
}

double _RunChild(const char* self, const std::string& cacheDirectory)
{
    std::string command = "XDG_CACHE_HOME='" + cacheDirectory + "' '" + self + "' --child";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == NULL)
        return -1;
    long long elapsed = -1;
    int ok = 0;
    if (fscanf(pipe, "%lld %d", &elapsed, &ok) != 2 || ok != 1)
        elapsed = -1;
    pclose(pipe);
    return elapsed / 1000.0;
}

double _Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && strcmp(argv[1], "--child") == 0)
        return _Child();

    char pattern[] = "/tmp/bench-fonts-XXXXXX";
    if (mkdtemp(pattern) == NULL) {
        perror("mkdtemp");
        return 1;
    }
    std::string base = pattern;
    std::vector<double> cached;
    std::vector<double> uncached;
    std::string warm = base + "/warm";
    std::filesystem::create_directory(warm);
    _RunChild(argv[0], warm);
    for (int i = 0; i < kRuns; i++) {
        std::string cold = base + "/cold" + std::to_string(i);
        std::filesystem::create_directory(cold);
        uncached.push_back(_RunChild(argv[0], cold));
        cached.push_back(_RunChild(argv[0], warm));
    }
    std::filesystem::remove_all(base);
    if (std::find(cached.begin(), cached.end(), -1.0) != cached.end() ||
        std::find(uncached.begin(), uncached.end(), -1.0) != uncached.end()) {
        fprintf(stderr, "a measuring process failed\n");
        return 1;
    }
    double withCache = _Median(cached);
    double withFontconfig = _Median(uncached);
    printf("figure font_first_use_cached: %.2f ms\n", withCache);
    printf("figure font_first_use_fontconfig: %.2f ms\n", withFontconfig);
    printf("ratio font_first_use_cached: %.3f\n", withCache / withFontconfig);
    return 0;
}
