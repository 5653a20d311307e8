#include "ekyc/step_three/capture_folder.h"

#include "ekyc/helpers/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUuid>

namespace ekyc {
namespace {

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions ownerFolder = ownerOnly | QFileDevice::ExeOwner;
constexpr auto runPrefix = "run-";

/// Creates `path` private (not made private afterwards, so no other user ever sees into it),
/// or makes an existing folder private again.
bool makePrivateFolder(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || (info.exists() && !info.isDir())) {
        // Not a folder this module made: whatever it points to is not ours to write into.
        Log(QStringLiteral("captures: %1 is not a folder; it is replaced").arg(path));
        QFile::remove(path);
    }
    if (!QFileInfo::exists(path)) {
        if (QDir(QFileInfo(path).absolutePath()).mkpath(QStringLiteral(".")) &&
            QDir().mkdir(path, ownerFolder))
            return true;
        Log(QStringLiteral("captures: cannot create %1").arg(path));
        return false;
    }
    if (QFile::permissions(path) != ownerFolder && !QFile::setPermissions(path, ownerFolder)) {
        Log(QStringLiteral("captures: cannot make %1 private").arg(path));
        return false;
    }
    return true;
}

/// A lock that only a live process holds: an old lock of a run still going is not stale.
std::unique_ptr<QLockFile> lockOf(const QString &folder)
{
    auto lock = std::make_unique<QLockFile>(folder + QStringLiteral(".lock"));
    lock->setStaleLockTime(0);
    return lock;
}

} // namespace

CaptureFolder::CaptureFolder(const QString &cacheDirectory)
    : m_base(QDir(cacheDirectory).filePath(QString::fromLatin1(folderName)))
    , m_path(QDir(m_base).filePath(QString::fromLatin1(runPrefix) +
                                   QUuid::createUuid().toString(QUuid::WithoutBraces)))
{
    if (!makePrivateFolder(m_base))
        return;
    m_inUse = lockOf(m_path);
    if (!m_inUse->tryLock(0))
        Log(QStringLiteral("captures: cannot mark %1 as in use").arg(m_path));
    removeLeftovers();
}

CaptureFolder::~CaptureFolder()
{
    // Everything was deleted after its upload; a run that ends leaves no folder either.
    QDir(m_path).removeRecursively();
}

QString CaptureFolder::filePath(const QString &name) const
{
    return QDir(m_path).filePath(name);
}

bool CaptureFolder::prepare() const
{
    return makePrivateFolder(m_base) && makePrivateFolder(m_path);
}

void CaptureFolder::removeLeftovers() const
{
    const QString lockSuffix = QStringLiteral(".lock");
    QSet<QString> handled;
    const QFileInfoList entries = QDir(m_base).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                             QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        QString run = entry.absoluteFilePath();
        if (run.endsWith(lockSuffix))
            run.chop(lockSuffix.size());
        if (run == m_path || handled.contains(run))
            continue;
        handled.insert(run);
        if (!entry.fileName().startsWith(QLatin1String(runPrefix))) {
            // Nothing else belongs here (photographs of an older layout, say).
            entry.isDir() && !entry.isSymLink() ? QDir(run).removeRecursively()
                                                : QFile::remove(run);
            continue;
        }
        // A run still going holds its lock; one that ended, even killed, does not.
        const std::unique_ptr<QLockFile> lock = lockOf(run);
        if (!lock->tryLock(0))
            continue;
        if (QFileInfo(run).isDir() && !QFileInfo(run).isSymLink())
            QDir(run).removeRecursively();
        else
            QFile::remove(run);
        lock->unlock(); // and its lock file goes with it
        Log(QStringLiteral("captures: removed what an earlier run left: %1").arg(run));
    }
}

std::optional<QString> CaptureFolder::write(const QString &name, const QByteArray &bytes) const
{
    if (!prepare())
        return std::nullopt;
    const QString path = filePath(name);
    // A new file is created 0600 at once; an earlier one may have other modes, so it goes first.
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly) ||
        file.write(bytes) != bytes.size() || !file.flush()) {
        Log(QStringLiteral("captures: cannot write %1: %2").arg(path, file.errorString()));
        file.close();
        QFile::remove(path);
        return std::nullopt;
    }
    return path;
}

} // namespace ekyc
