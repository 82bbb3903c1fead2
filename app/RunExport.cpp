/*
 * Copies each archived run's replay into a file of its own. Run takes the data folder's lock
 * before it opens the store, attaches an archive to list the runs from, and detaches it again at
 * the end. A file that fails is reported and makes the exit status 1, but the runs after it are
 * still tried.
 */
#include "app/RunExport.h"

#include <cstdio>
#include <string>

#include "platform/device/OutputFile.h"
#include "platform/replay/RunArchive.h"
#include "platform/store/DataFolderLock.h"
#include "platform/store/Store.h"

namespace {
// Level names are the designers' words: keep what is safe in a file name on every system.
std::string FileNamePart(const std::string& text) {
    std::string part;
    for (char c : text) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        // Goes byte by byte, so a two-byte UTF-8 letter becomes two underscores: "Café 1" gives
        // "Caf___1".
        part += plain ? c : '_';
    }
    return part;
}
}  // namespace

int RunExport::Run(const std::filesystem::path& dataDir, const std::filesystem::path& outDir) {
    std::string error;
    auto lock = DataFolderLock::Acquire(dataDir, error);
    if (!lock) {
        std::fprintf(stderr, "Cannot read the saved state: %s\n", error.c_str());
        return 1;
    }
    // Declared after the lock, so it is destroyed before it: the folder stays locked for as long
    // as the store is open.
    std::unique_ptr<Store> store = Store::Open(dataDir / DataFolderLock::storeFileName);
    RunArchive archive;
    store->Attach(archive);
    std::error_code status;
    std::filesystem::create_directories(outDir, status);
    int result = 0;
    for (const RunArchive::Run& run : archive.Runs()) {
        const std::filesystem::path file =
            outDir / (std::to_string(run.id) + "-" + FileNamePart(run.level) + "-" +
                      std::to_string(run.score) + ".nprp");
        std::string reason;
        auto out = OutputFile::Open(file.string(), OutputFile::Shown::WhenClosed, reason);
        if (out) out->Write(run.replay);
        if (!out || !out->Close(reason)) {
            std::fprintf(stderr, "Cannot write %s: %s\n", file.string().c_str(), reason.c_str());
            result = 1;
        }
    }
    std::printf("%zu recorded runs written to %s\n", archive.Runs().size(),
                outDir.string().c_str());
    store->Detach(archive);
    return result;
}
