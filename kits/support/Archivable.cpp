/*
 * Writes an object's class name into a message and later finds the code that can rebuild the
 * object from it. Archive() stores the name under B_CLASS_FIELD; instantiate_object() reads the
 * names back in order, maps each to a function through find_instantiation_func() and calls the
 * first one found. Where a lookup or check fails with a reason, it is left in errno, since the
 * return value can only be NULL or false.
 */
#include <Archivable.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <dlfcn.h>
#include <string>
#include <typeinfo>

#include <KitInstantiation.h>
#include <Message.h>

namespace {

// The name a person writes for the class of object, "BButton" or "BPrivate::Page".
std::string ClassName(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence the free() below, which also accepts
    // the NULL of a failed call. The raw type name is the fallback.
    char* demangled = abi::__cxa_demangle(type.name(), NULL, NULL, &status);
    std::string name = status == 0 && demangled != NULL ? demangled : type.name();
    free(demangled);
    return name;
}

// The symbol of className's static Instantiate(BMessage*), as the compiler names it.
std::string InstantiateSymbol(const char* className)
{
    // Builds a nested name from parts prefixed with their lengths: "BPrivate::Page" gives
    // _ZN8BPrivate4Page11InstantiateEP8BMessage.
    std::string symbol = "_ZN";
    std::string name(className);
    size_t start = 0;
    while (true) {
        size_t end = name.find("::", start);
        std::string part = name.substr(start, end == std::string::npos ? end : end - start);
        // An empty part, as in "A::" or "::A", yields an empty symbol, which the caller takes as
        // not found.
        if (part.empty())
            return std::string();
        symbol += std::to_string(part.size()) + part;
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
    return symbol + "11InstantiateEP8BMessage";
}

} // namespace

BArchivable::BArchivable() = default;

BArchivable::BArchivable(BMessage* /*from*/) {}

BArchivable::~BArchivable() = default;

status_t BArchivable::Archive(BMessage* into, bool /*deep*/) const
{
    if (into == NULL)
        return B_BAD_VALUE;
    return into->AddString(B_CLASS_FIELD, ClassName(typeid(*this)).c_str());
}

BArchivable* BArchivable::Instantiate(BMessage* /*from*/)
{
    errno = B_BAD_VALUE;
    return NULL;
}

instantiation_func find_instantiation_func(const char* className, const char* /*signature*/)
{
    if (className == NULL || className[0] == '\0')
        return NULL;
    // The kit's own lookup goes first; only names it doesn't know cost a symbol search through the
    // loaded images.
    instantiation_func function = BPrivate::KitInstantiationFunction(className);
    if (function != NULL)
        return function;
    std::string symbol = InstantiateSymbol(className);
    if (symbol.empty())
        return NULL;
    return reinterpret_cast<instantiation_func>(dlsym(RTLD_DEFAULT, symbol.c_str()));
}

instantiation_func find_instantiation_func(const char* className)
{
    return find_instantiation_func(className, NULL);
}

instantiation_func find_instantiation_func(BMessage* archive)
{
    const char* className = NULL;
    if (archive == NULL || archive->FindString(B_CLASS_FIELD, &className) != B_OK)
        return NULL;
    return find_instantiation_func(className);
}

bool validate_instantiation(BMessage* from, const char* className)
{
    if (from == NULL || className == NULL) {
        errno = B_BAD_VALUE;
        return false;
    }
    const char* name = NULL;
    // Any of the stored names may match, not just the first.
    for (int32 index = 0; from->FindString(B_CLASS_FIELD, index, &name) == B_OK; index++) {
        if (strcmp(name, className) == 0)
            return true;
    }
    errno = B_MISMATCHED_VALUES;
    return false;
}

BArchivable* instantiate_object(BMessage* from, image_id* id)
{
    // The image is not tracked, so id gets B_ERROR even when an object is returned.
    if (id != NULL)
        *id = B_ERROR;
    return instantiate_object(from);
}

BArchivable* instantiate_object(BMessage* from)
{
    if (from == NULL) {
        errno = B_BAD_VALUE;
        return NULL;
    }
    const char* className = NULL;
    for (int32 index = 0; from->FindString(B_CLASS_FIELD, index, &className) == B_OK; index++) {
        instantiation_func function = find_instantiation_func(className);
        // The first name with a function decides: if that function returns NULL, later names are
        // not tried.
        if (function != NULL)
            return function(from);
    }
    errno = B_BAD_VALUE;
    return NULL;
}
