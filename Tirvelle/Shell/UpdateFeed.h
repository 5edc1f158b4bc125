#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace Tirvelle {

/// The published update feed: plain UTF-8 text whose first line is the newest version and whose
/// other lines are the release notes, which may name "{new}" and "{current}".
struct UpdateFeed
{
    QString version;
    QString notes;

    /// None when the body is not UTF-8. A line ends at any newline character (U+000A to U+000D,
    /// U+0085, U+2028, U+2029), except that CR LF ends one line, not two: a feed written on
    /// another system neither gains empty lines nor loses its version.
    static std::optional<UpdateFeed> parse(const QByteArray& body);

    /// The longest version a feed may name.
    static constexpr qsizetype kMaximumVersionLength = 64;

    /// Whether the version is one a release can have: digits in runs parted by single dots
    /// ("2.1", "1.10", "2.0.1"), at most kMaximumVersionLength characters. Anything else
    /// would become a settings key and a notification as it stands.
    bool hasReleaseVersion() const;

    /// The notes with "{new}" replaced by the feed's version, then "{current}" by `running`,
    /// cut at `maxLength` characters: placeholders never multiply the notes past it.
    QString description(const QString& running, qsizetype maxLength) const;

    /// Whether `candidate` is newer than `running`: texts compared character by character,
    /// except that runs of digits compare by their value ("1.10" after "1.9"), with no locale.
    static bool isNewer(const QString& candidate, const QString& running);
    /// Negative, zero or positive as `a` orders before, with or after `b` under that rule.
    static int compareNumeric(QStringView a, QStringView b);
};

} // namespace Tirvelle
