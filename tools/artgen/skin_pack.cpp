/*
 * Draws the bitmaps of each skin into a folder of its own and, as a separate job, packs a tree of
 * such folders into a zip through libarchive. Drawing runs from writeSkinFolders to writeSkin for
 * one style at a time; packing runs from writeSkinPack through packFolders and addFolder to
 * addEntry. The two jobs meet only on disk: the packer takes the folders and files it finds there
 * and does not consult skinFileNames(). A Status travels back up each chain, and the first failure
 * ends the run.
 */
#include "skin_pack.h"

#include <archive.h>
#include <archive_entry.h>

#include <QDir>
#include <QFile>
#include <memory>

#include "calculator_face.h"
#include "picture_files.h"
#include "skin_style.h"

namespace artgen {
namespace {

// 1 January 2000, midnight: any fixed instant will do.
constexpr time_t kPackTime = 946684800;

// archive_write_free also closes an archive that is still open, so an early return from
// packFolders lets go of the file before writeSkinPack removes it.
struct WriterDeleter {
    void operator()(archive* writer) const { archive_write_free(writer); }
};
using Writer = std::unique_ptr<archive, WriterDeleter>;

struct EntryDeleter {
    void operator()(archive_entry* entry) const { archive_entry_free(entry); }
};

// The reason belongs to the writer, so it is copied into the Status while the writer is still
// alive.
Status archiveFailure(archive* writer, const QString& what) {
    const char* reason = archive_error_string(writer);
    return Status::failure(what.toStdString() + ": " + (reason ? reason : "unknown error"));
}

// A null `data` makes a folder entry. An empty byte array still makes a regular file, of size 0.
Status addEntry(archive* writer, const QString& name, const QByteArray* data) {
    std::unique_ptr<archive_entry, EntryDeleter> entry(archive_entry_new());
    archive_entry_copy_pathname(entry.get(), name.toUtf8().constData());
    archive_entry_set_filetype(entry.get(), data ? AE_IFREG : AE_IFDIR);
    archive_entry_set_perm(entry.get(), data ? 0644 : 0755);
    archive_entry_set_size(entry.get(), data ? data->size() : 0);
    // Time, mode and owner are constants rather than the file's own, so they cannot change the
    // bytes of the pack.
    archive_entry_set_mtime(entry.get(), kPackTime, 0);
    archive_entry_set_uid(entry.get(), 0);
    archive_entry_set_gid(entry.get(), 0);
    if (archive_write_header(writer, entry.get()) != ARCHIVE_OK) {
        return archiveFailure(writer, name);
    }
    // The call returns the number of bytes taken or a negative code, so one signed comparison
    // catches both a short write and an error.
    if (data && archive_write_data(writer, data->constData(), static_cast<size_t>(data->size())) !=
                    static_cast<la_ssize_t>(data->size())) {
        return archiveFailure(writer, name);
    }
    return Status::success();
}

// Entry names start at the skin folder: "ivory/" first, then "ivory/card.bmp" and the rest.
// Subfolders and hidden files are not listed, so they stay out of the pack.
Status addFolder(archive* writer, const QDir& skin) {
    if (Status status = addEntry(writer, skin.dirName() + '/', nullptr); !status.ok()) {
        return status;
    }
    const QStringList files = skin.entryList(QDir::Files, QDir::Name);
    for (const QString& name : files) {
        QFile file(skin.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            return Status::failure(file.fileName().toStdString() + ": " +
                                   file.errorString().toStdString());
        }
        const QByteArray data = file.readAll();
        if (Status status = addEntry(writer, skin.dirName() + '/' + name, &data); !status.ok()) {
            return status;
        }
    }
    return Status::success();
}

// Pictures and names are paired by index, so the array must keep the order of skinFileNames(): the
// face goes to "ti59-6.bmp", the card to "card.bmp". A new name needs a picture at the same place.
Status writeSkin(const SkinStyle& style, const QDir& folder) {
    const QStringList names = skinFileNames();
    const QImage pictures[] = {drawFace(style), drawDisplayGlyphs(style), drawPressedKeypad(style),
                               drawProgramCard(style)};
    static_assert(std::size(pictures) == 4);
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (Status status = writeBmp24(pictures[i], folder.filePath(names[i])); !status.ok()) {
            return status;
        }
    }
    return Status::success();
}

Status packFolders(const QDir& root, const QString& zipPath) {
    Writer writer(archive_write_new());
    // Format and compression have to be chosen before the file is opened. The chain stops at the
    // first failure, so the error text is the one for that step.
    if (archive_write_set_format_zip(writer.get()) != ARCHIVE_OK ||
        archive_write_zip_set_compression_deflate(writer.get()) != ARCHIVE_OK ||
        archive_write_open_filename(writer.get(), QFile::encodeName(zipPath).constData()) !=
            ARCHIVE_OK) {
        return archiveFailure(writer.get(), zipPath);
    }
    const QStringList skins = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& skin : skins) {
        if (Status status = addFolder(writer.get(), QDir(root.filePath(skin))); !status.ok()) {
            return status;
        }
    }
    // Closing writes the zip's central directory, without which the pack is unreadable. It is done
    // here because the deleter drops the result.
    if (archive_write_close(writer.get()) != ARCHIVE_OK) {
        return archiveFailure(writer.get(), zipPath);
    }
    return Status::success();
}

}  // namespace

QStringList skinFileNames() {
    return {"ti59-6.bmp", "display.bmp", "keys.bmp", "card.bmp"};
}

Status writeSkinFolders(const QString& outDir) {
    for (const SkinStyle& style : skinStyles()) {
        const QDir folder(QDir(outDir).filePath(style.name));
        if (!QDir().mkpath(folder.path())) {
            return Status::failure("cannot create folder " + folder.path().toStdString());
        }
        if (Status status = writeSkin(style, folder); !status.ok()) return status;
    }
    return Status::success();
}

Status writeSkinPack(const QString& skinsDir, const QString& zipPath) {
    const QDir root(skinsDir);
    // Without this check a missing folder would list as empty and give a valid pack with nothing
    // in it.
    if (!root.exists()) return Status::failure("no such folder: " + skinsDir.toStdString());
    // Written aside and renamed, so a failed run never leaves a half pack
    // that a later build step would take for a good one.
    const QString partial = zipPath + ".part";
    Status status = packFolders(root, partial);
    if (status.ok()) {
        // QFile::rename does not overwrite, so the old pack goes first. The result of remove is
        // ignored: having no old pack is normal, and one that cannot be removed makes the rename
        // fail.
        QFile::remove(zipPath);
        if (!QFile::rename(partial, zipPath)) {
            status = Status::failure("cannot rename " + partial.toStdString());
        }
    }
    if (!status.ok()) QFile::remove(partial);
    return status;
}

}  // namespace artgen
