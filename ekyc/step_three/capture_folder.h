#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QString>

#include <memory>
#include <optional>

namespace ekyc {

/// The module's private folder for the card photographs and face videos while they are sent:
/// readable by this user only (folders 0700, files 0600), below the app's cache folder. Each
/// run of the module writes into a folder of its own, marked as in use by a lock file; what a
/// run that ended during an upload (killed, crashed) left behind is removed when the next one
/// starts, while the folder of a run still going (a second desktop host) is left alone.
class CaptureFolder
{
public:
    static constexpr auto folderName = "ekyc-captures";

    /// Takes this run's folder below `cacheDirectory` and removes what ended runs left there.
    explicit CaptureFolder(const QString &cacheDirectory);
    ~CaptureFolder();
    CaptureFolder(const CaptureFolder &) = delete;
    CaptureFolder &operator=(const CaptureFolder &) = delete;

    /// The folder every run's folder lies in.
    const QString &base() const { return m_base; }
    /// This run's folder.
    const QString &path() const { return m_path; }
    QString filePath(const QString &name) const;

    /// Creates this run's folder, or makes it private again; false (logged) when it cannot be
    /// used.
    bool prepare() const;
    /// Writes `bytes` to a new file `name` (0600) in this run's folder, replacing an earlier
    /// one; gives its path, or nothing (logged) when it cannot be written.
    std::optional<QString> write(const QString &name, const QByteArray &bytes) const;

private:
    void removeLeftovers() const;

    QString m_base;
    QString m_path;
    std::unique_ptr<QLockFile> m_inUse;
};

} // namespace ekyc
