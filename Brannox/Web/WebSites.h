#pragma once

#include <QString>
#include <QUrl>

namespace Brannox {

/// A link a site means for its phone app: opened in the user's browser, never in the widget.
/// Only an address of exactly this scheme and host (and port, where one is given) whose path is
/// the prefix or lies under it counts; a look-alike host or a path that only begins with the same
/// letters does not.
struct AppRedirectRule
{
    QString scheme;
    QString host;
    int port = -1;
    QString pathPrefix;

    bool matches(const QUrl& url) const;
};

/// The pages the chat and short-video widgets show, and what they know of those pages' markup,
/// kept together: a site that changes is mended here.
namespace WebSites {

/// The chat service's start page.
QString chatStartPage();
/// Hides the page's horizontal overflow and its small centred notice line; its value is the
/// style element it adds.
QString chatStyleScript();

/// The short-video site's start page.
QString shortVideoStartPage();
AppRedirectRule shortVideoAppRedirect();
/// What the short-video pages send as their browser: a phone's, for the site's mobile page.
QString shortVideoUserAgent();

/// Hides the site's pop-up, footer banner and open-in-app button for 30 s.
QString hideElementsScript();
/// Mutes the page's media until a pass finds them muted, for 10 s at most; its value is the
/// stop timer's number.
QString mutingScript();
/// Moves the feed on when the video ends. Installed once per page: a later run keeps the one
/// handler (`onVideoEnded` on the `video` it watches), which `autoplayOffScript()` removes.
QString autoplayScript();
QString autoplayOffScript();
QString muteScript();
QString unmuteScript();
QString swipeNextScript();
QString swipePreviousScript();

} // namespace WebSites

} // namespace Brannox
