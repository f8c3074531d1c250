#include <KeptLink.h>

#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <string>
#include <unistd.h>
#include <unordered_map>

namespace BPrivate {

// Every link of the process, by the path of its application's socket. Never destroyed: messengers
// may still send during static destruction.
struct KeptLinkTable
{
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<KeptLink>> links;

    static KeptLinkTable& Get()
    {
        static KeptLinkTable* sTable = [] {
            KeptLinkTable* table = new KeptLinkTable;
            pthread_atfork(Lock, Unlock, ForgetInChild);
            return table;
        }();
        return *sTable;
    }

    static void Lock() { Get().mutex.lock(); }
    static void Unlock() { Get().mutex.unlock(); }

    // A forked child shares its parent's connections, and a frame from either would be
    // answered to whichever read first: the child closes its copies. Links that threads
    // gone with the fork were using are never released, nor used.
    static void ForgetInChild()
    {
        KeptLinkTable& table = Get();
        for (auto& entry : table.links) {
            close(entry.second->fSocket);
            entry.second->fSocket = -1;
        }
        table.links.clear();
        table.mutex.unlock();
    }

    // Both with mutex held.
    std::shared_ptr<KeptLink> Find(const BString& path) const
    {
        auto found = links.find(path.String());
        return found == links.end() ? nullptr : found->second;
    }
    void Forget(const KeptLink& link)
    {
        auto found = links.find(link.fPath.String());
        if (found != links.end() && found->second.get() == &link)
            links.erase(found);
    }
};

KeptLink::KeptLink(const BString& path, int socket, team_id team)
    : fPath(path), fSocket(socket), fTeam(team), fInUse(false)
{
}

KeptLink::~KeptLink()
{
    if (fSocket >= 0)
        close(fSocket);
}

std::shared_ptr<KeptLink> KeptLink::FindOpen(const BString& path)
{
    KeptLinkTable& table = KeptLinkTable::Get();
    std::lock_guard<std::mutex> guard(table.mutex);
    std::shared_ptr<KeptLink> link = table.Find(path);
    // A link in use carries an exchange: its application was there a moment ago. One that
    // is not cannot be taken while the table is locked.
    if (!link || link->fInUse.load() || !link->_IsClosedByPeer())
        return link;
    table.Forget(*link);
    return nullptr;
}

void KeptLink::Keep(const BString& path, int socket, team_id team)
{
    std::shared_ptr<KeptLink> link(new KeptLink(path, socket, team));
    KeptLinkTable& table = KeptLinkTable::Get();
    std::lock_guard<std::mutex> guard(table.mutex);
    std::shared_ptr<KeptLink>& kept = table.links[path.String()];
    if (kept && kept->fTeam == team && (kept->fInUse.load() || !kept->_IsClosedByPeer()))
        return;
    // The link given up, if any, is closed once its last user lets it go.
    kept.swap(link);
}

std::shared_ptr<KeptLink> KeptLink::Acquire(const BString& path, team_id team)
{
    KeptLinkTable& table = KeptLinkTable::Get();
    std::lock_guard<std::mutex> guard(table.mutex);
    std::shared_ptr<KeptLink> link = table.Find(path);
    if (!link || link->fTeam != team || link->fInUse.exchange(true))
        return nullptr;
    return link;
}

void KeptLink::Release(bool broken)
{
    if (broken) {
        KeptLinkTable& table = KeptLinkTable::Get();
        std::lock_guard<std::mutex> guard(table.mutex);
        table.Forget(*this);
    }
    fInUse.store(false);
}

bool KeptLink::_IsClosedByPeer() const
{
    // Nothing comes on an idle link unasked: whatever there is to read is its end.
    pollfd descriptor = {fSocket, POLLIN, 0};
    return poll(&descriptor, 1, 0) != 0;
}

} // namespace BPrivate
