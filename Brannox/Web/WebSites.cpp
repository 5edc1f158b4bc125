/*
 * Gathers what the chat and short-video web widgets need to know about their sites: start pages,
 * the rule for links meant for the phone app, the user agent, and the scripts the views inject.
 * The start pages switch to a loopback server when the environment names one; that value is read
 * once per process. Several scripts work together through globals on the page's window. The muting
 * script leaves its timers in window.mutingRepeats for the unmute script to clear. The autoplay
 * script keeps its handler and the video it watches on window, and window.autoplayGeneration lets
 * the off script stop runs that are still searching.
 */
#include "Brannox/Web/WebSites.h"

#include <optional>

namespace Brannox {

bool AppRedirectRule::matches(const QUrl& url) const
{
    // Scheme and host compare case-insensitively, and port(-1) gives -1 for an address with no
    // port written. A rule with port -1 therefore rejects an address with an explicit ":443". Any
    // user info also rejects the address.
    if (!url.isValid() || url.scheme().compare(scheme, Qt::CaseInsensitive) != 0 ||
        url.host().compare(host, Qt::CaseInsensitive) != 0 || url.port(-1) != port ||
        !url.userInfo().isEmpty())
        return false;
    // Compared fully decoded, so percent-escaped letters in the path count as the letters
    // themselves.
    const QString path = url.path(QUrl::FullyDecoded);
    // With prefix "/redirect", both "/redirect" and "/redirect/x" match. "/redirects" does not,
    // because the prefix must end the path or be followed by a slash.
    return path == pathPrefix || path.startsWith(pathPrefix + QLatin1Char('/'));
}

namespace WebSites {

namespace {

// Tools and benchmarks show the pages of a server on this machine instead of the sites (no
// network there): a loopback http address in TIRVELLE_WEB_SITE_ROOT; any other value is ignored.
std::optional<QString> localRoot()
{
    // Computed on the first call and kept for the process, so a later change to the variable is
    // not seen.
    static const std::optional<QString> root = []() -> std::optional<QString> {
        // Strict parsing makes a malformed value an invalid URL, which the check below then drops.
        const QUrl url(qEnvironmentVariable("TIRVELLE_WEB_SITE_ROOT"), QUrl::StrictMode);
        // Only these two host spellings count; other loopback forms such as [::1] are ignored.
        const bool loopback = url.host() == u"127.0.0.1" || url.host() == u"localhost";
        if (!url.isValid() || url.scheme() != u"http" || !loopback)
            return std::nullopt;
        QString text = url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment);
        while (text.endsWith(QLatin1Char('/')))
            text.chop(1);
        return text;
    }();
    return root;
}

} // namespace

QString chatStartPage()
{
    if (const auto root = localRoot())
        return *root + QStringLiteral("/chat/");
    return QStringLiteral("https://chat.openai.com");
}

QString chatStyleScript()
{
    // The CSS is spliced into a single-quoted script string, so the CSS text must hold no single
    // quote.
    return QStringLiteral("var style = document.createElement('style'); style.innerHTML = '") +
           QStringLiteral(" body { overflow-x: hidden; } div.px-3.pt-2.pb-3.text-center.text-xs "
                          "span { display: none; } ") +
           QStringLiteral("'; document.head.appendChild(style);");
}

QString shortVideoStartPage()
{
    // Uses the same root as the chat page, under /feed/ instead.
    if (const auto root = localRoot())
        return *root + QStringLiteral("/feed/");
    return QStringLiteral("https://www.tiktok.com");
}

AppRedirectRule shortVideoAppRedirect()
{
    return {.scheme = QStringLiteral("https"),
            .host = QStringLiteral("www.tiktok.com"),
            .port = -1,
            .pathPrefix = QStringLiteral("/redirect")};
}

QString shortVideoUserAgent()
{
    return QStringLiteral(
        "Mozilla/5.0 (iPhone; CPU iPhone OS 15_0 like Mac OS X) AppleWebKit/605.1.15 (KHTML, "
        "like Gecko) Version/15.0 Mobile/15E148 Safari/604.1");
}

QString hideElementsScript()
{
    // Polls every 100 ms for 30 s, since these elements can appear after the page has loaded. Each
    // pass hides only the first element matching each selector.
    return QStringLiteral(R"((function () {
    function hideElements() {
        ['.css-hsy0fo-DivContainer.e1dsngob0', '.css-99ed1t-DivFooterGuide.e1pecv674',
         '.css-1lsopo3-ButtonCTAOpenApp.e1xvgz60'].forEach(function (selector) {
            var element = document.querySelector(selector);
            if (element)
                element.style.display = 'none';
        });
    }
    var repeat = setInterval(hideElements, 100);
    setTimeout(function () { clearInterval(repeat); }, 30000);
})();
"")");
}

QString mutingScript()
{
    // The first pass mutes every element, then the next pass finds them muted and stops the
    // interval. With media present, the script ends about 400 ms in; an element already muted
    // before the first pass ends it at once.
    return QStringLiteral(R"((function () {
    var repeat = setInterval(noSound, 200);
    // Kept where the sound switch finds it: turned on while this still runs, it would be undone.
    // Every run's own: a navigation or a new address starts another while one still runs.
    window.mutingRepeats = window.mutingRepeats || [];
    window.mutingRepeats.push(repeat);
    function noSound() {
        var foundMuted = false;
        document.querySelectorAll('video,audio').forEach(function (element) {
            if (element.muted)
                foundMuted = true;
            else
                element.muted = true;
        });
        if (foundMuted)
            clearInterval(repeat);
    }
    return setTimeout(function () { clearInterval(repeat); }, 10000);
})();)");
}

// The handler lives on the page as `onVideoEnded`, and the video it listens to as `video`: a
// later run adds nothing twice (the same handler is one listener) and moves it when the video is
// another, and the off script finds both. A run that began before the off script gives up.
QString autoplayScript()
{
    // Polls once a second: the first pass that finds both the slider and a video installs the
    // handler and stops. After ten passes without them, the run gives up. The slider's controls
    // are read from its property whose name contains '__reactProps', and are re-read on every
    // install, so the handler slides the current slider.
    return QStringLiteral(R"((function () {
    var waited = 0;
    var generation = window.autoplayGeneration || 0;
    var check = setInterval(checkElementsAndSetup, 1000);
    function checkElementsAndSetup() {
        // Switched off since this run began.
        if ((window.autoplayGeneration || 0) !== generation) {
            clearInterval(check);
            return;
        }
        var slider = document.querySelector('.swiper.swiper-initialized');
        var found = document.querySelector('video');
        if (slider && found) {
            var key = Object.getOwnPropertyNames(slider).find(function (name) {
                return name.includes('__reactProps');
            });
            if (key) {
                if (typeof window.onVideoEnded !== 'function') {
                    window.onVideoEnded = function () {
                        window.onVideoEnded.controls.slideNext(500);
                    };
                }
                window.onVideoEnded.controls = slider[key].children.props.value;
                if (window.video && window.video !== found &&
                    typeof window.video.removeEventListener === 'function')
                    window.video.removeEventListener('ended', window.onVideoEnded);
                window.video = found;
                found.addEventListener('ended', window.onVideoEnded);
            }
            clearInterval(check);
            return;
        }
        waited += 1000;
        if (waited >= 10000) {
            clearInterval(check);
            console.log('Не удалось найти элементы в течение 10 секунд.');
        }
    }
    setTimeout(function () { clearInterval(check); }, 10000);
})();
"")");
}

// Relies on the bare globals video and onVideoEnded that autoplayScript put on window. The typeof
// guard keeps a page where autoplay never found a video from throwing.
QString autoplayOffScript()
{
    // Also stops the runs still looking for the video, which would put the handler back.
    return QStringLiteral(R"(if (typeof video !== 'undefined') {
    video.removeEventListener('ended', onVideoEnded);
}
window.autoplayGeneration = (window.autoplayGeneration || 0) + 1;
"")");
}

QString muteScript()
{
    // Mutes only the media present now; media added later stays audible unless a mutingScript run
    // is still polling.
    return QStringLiteral(R"(document.querySelectorAll('video,audio').forEach(el => el.muted = true)
"")");
}

QString unmuteScript()
{
    // Clears the muting intervals first, so a pass still running cannot mute again what this
    // unmutes. The list is then emptied for later runs.
    return QStringLiteral(
        R"((window.mutingRepeats || []).forEach(repeat => clearInterval(repeat));
window.mutingRepeats = [];
document.querySelectorAll('video,audio').forEach(el => el.muted = false)
"")");
}

namespace {

// Prepended to both swipe scripts. It looks the slider's controls up again on every call, by the
// same property-name search that autoplayScript uses.
const char16_t* const swipeVideo = uR"(function swipeVideo(isNext) {
    var slider = document.querySelector('.swiper.swiper-initialized');
    var key = Object.getOwnPropertyNames(slider).find(function (name) {
        return name.includes('__reactProps');
    });
    var controls = slider[key].children.props.value;
    if (isNext)
        controls.slideNext();
    else
        controls.slidePrev();
}
)";

} // namespace

QString swipeNextScript()
{
    // After sliding on, polls every 200 ms for one second and removes that modal container if it
    // appears; the previous-direction script does not do this.
    return QString::fromUtf16(swipeVideo) + QStringLiteral(R"(swipeVideo(true);
(function () {
    var repeat = setInterval(hideElements, 200);
    function hideElements() {
        var modal = document.querySelector('.css-py8jux-DivModalContainer.e1gjoq3k0');
        if (modal) {
            modal.remove();
            clearInterval(repeat);
        }
    }
    setTimeout(function () { clearInterval(repeat); }, 1000);
})();
"")");
}

QString swipePreviousScript()
{
    return QString::fromUtf16(swipeVideo) + QStringLiteral(R"(swipeVideo(false);
"")");
}

} // namespace WebSites

} // namespace Brannox
