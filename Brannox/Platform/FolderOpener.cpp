/*
 * Starts xdg-open on a file URL for the folder and reports failure through a callback. The
 * QProcess has no parent and deletes itself later, once it has finished or failed to start.
 * finished handles a nonzero exit or a crash, and errorOccurred handles only a failed start.
 */
#include "Brannox/Platform/FolderOpener.h"

#include "Brannox/Foundation/Sherlog.h"

#include <QPointer>
#include <QProcess>
#include <QUrl>

namespace Brannox {

void FolderOpener::open(const QString& folder, QObject* context, std::function<void()> failed)
{
    auto* opener = new QProcess;
    opener->setProgram(QStringLiteral("xdg-open"));
    // A file URL, so a path with spaces or a leading dash arrives as one argument that cannot be
    // read as an option.
    opener->setArguments({QUrl::fromLocalFile(folder).toString()});
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    // The QPointer becomes null when context is destroyed, and then failed is skipped.
    const QPointer<QObject> receiver(context);
    const auto fail = [receiver, failed = std::move(failed)] {
        if (receiver && failed)
            failed();
    };
    QObject::connect(
        opener, &QProcess::finished, opener,
        [opener, folder, fail](int code, QProcess::ExitStatus status) {
            opener->deleteLater();
            if (status == QProcess::NormalExit && code == 0)
                return;
            Sherlog::warning(
                QStringLiteral("xdg-open could not open %1 (%2)").arg(folder).arg(code));
            fail();
        });
    QObject::connect(opener, &QProcess::errorOccurred, opener,
                     [opener, fail](QProcess::ProcessError error) {
                         // Other errors, such as a crash, also end in finished, which reports
                         // them.
                         if (error != QProcess::FailedToStart)
                             return;
                         opener->deleteLater();
                         Sherlog::warning(QStringLiteral("xdg-open is missing"));
                         fail();
                     });
    opener->start();
}

} // namespace Brannox
