// The connections that this process keeps to other applications for later messages.
//
// Connecting costs both sides more than a message does (a connection, its acceptance, the
// peer's credentials, two closes), so a process keeps one connection to each application
// it sends to, a link per application socket (per signature, in the roster directory of the
// moment), shared by every messenger made for that signature, and sends its messages on it
// one after the other (LinkFrame.h).
//
// A messenger made from a signature looks at the link first: while the application keeps
// its end open, the messenger aims at that application without connecting. An application
// that quit, died or restarted has closed its end, and one that keeps a link idle for long
// closes it too (AppListener.h); the next messenger made for the signature sees that (one
// poll), gives the link up and connects afresh, so a restarted application is reached by
// the next request. A thread that finds the link in use by another sends on a connection
// of its own. A link on which an exchange went wrong (a timeout, an answer that did not
// come whole) is given up: what came later on it would be taken for the next answer. A
// forked child keeps none of its parent's links.
#ifndef _KEPT_LINK_H
#define _KEPT_LINK_H

#include <atomic>
#include <memory>

#include <OS.h>
#include <String.h>

namespace BPrivate {

class KeptLink
{
public:
    // The link to the application listening at path while that application keeps it
    // open, else NULL.
    static std::shared_ptr<KeptLink> FindOpen(const BString& path);
    // Keeps socket, connected to team, as the link to path, unless an open link to team is
    // kept already; closes it then. Takes socket over either way.
    static void Keep(const BString& path, int socket, team_id team);
    // The link to path for team, for the caller alone until it calls Release(); NULL when
    // there is none or another thread uses it.
    static std::shared_ptr<KeptLink> Acquire(const BString& path, team_id team);

    ~KeptLink();

    team_id Team() const { return fTeam; }
    int Socket() const { return fSocket; }
    // Ends the caller's use; a link that is broken is given up.
    void Release(bool broken);

private:
    friend struct KeptLinkTable;

    KeptLink(const BString& path, int socket, team_id team);
    KeptLink(const KeptLink&) = delete;
    KeptLink& operator=(const KeptLink&) = delete;

    // True when the application has closed its end (or sent what it never sends
    // unasked); the link is not in use.
    bool _IsClosedByPeer() const;

    const BString fPath;
    int fSocket;
    const team_id fTeam;
    std::atomic<bool> fInUse;
};

} // namespace BPrivate

#endif // _KEPT_LINK_H
