/*
 * Records failures in a per-user log file and, through LogError, shows them in a warning box and
 * sends them as a web error report, masking connection-string passwords before any of these.
 * LogError writes the line first. Only when that succeeds does it consult ShownInThisAction, whose
 * static list, guarded by a mutex, lets a lock or file-stop message show one box per user action
 * while every occurrence is still logged. ShowFileStopMessage shares that list. The file-opening
 * routines check that the file exists, then open only what the desktop classes as a document.
 */
#include "core/ErrorLog.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <vector>

#include "core/WebRequests.h"
#include "platform/db/Connection.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/Files.h"
#include "platform/format/PercentEncode.h"
#include "platform/http/Http.h"

namespace zl {

namespace {

constexpr std::string_view kPasswordName = "password";
// Kept as they are in the error report's query, besides the unreserved characters.
constexpr std::string_view kKeptPunctuation = "!$'()*,;@[]";

// Whether text[0, end) ends in "password" (any case), trailing blanks skipped.
bool EndsInPasswordName(const std::string& text, std::size_t end) {
    // Blanks before the "=" are skipped, so "Password = x" is masked as well as "Password=x".
    while (end > 0 && text[end - 1] == ' ') {
        --end;
    }
    if (end < kPasswordName.size()) {
        return false;
    }
    std::size_t start = end - kPasswordName.size();
    // Compares without regard to case against the lower-case name. Only the end of the name must
    // match, so a name such as "OldPassword" counts too.
    for (std::size_t i = 0; i < kPasswordName.size(); ++i) {
        auto c = static_cast<unsigned char>(text[start + i]);
        if (std::tolower(c) != kPasswordName[i]) {
            return false;
        }
    }
    return true;
}

// Whether a message was shown already in the user's current action, noting it as shown. A lock
// held elsewhere, and a file that can no longer be used, fail every statement of the action that
// meets them: the user is told once in that action. Without an action counted, every time.
bool ShownInThisAction(const std::string& msg) {
    const bool busy = db::IsBusyMessage(msg);
    if (!busy && !db::IsFileStopMessage(msg))
        return false;
    const long long now = ui::UserAction();
    // Zero means no action is being counted, so the message is shown every time.
    if (now == 0)
        return false;
    static std::mutex mutex;
    static long long action = 0;
    static std::vector<std::string> shown;
    std::lock_guard lock(mutex);
    // A new action starts with an empty list, so each action shows each such message once.
    if (now != action) {
        action = now;
        shown.clear();
    }
    // Every wording of a lock held too long is one event.
    const std::string key = busy ? db::kDatabaseBusyMessage : msg;
    if (std::find(shown.begin(), shown.end(), key) != shown.end())
        return true;
    shown.push_back(key);
    return false;
}

}  // namespace

std::string GetAppDataDir() {
    return desktop::UserDataFolder();
}

// Copies byte by byte. At an "=" whose name ends in "password" it writes "***" and jumps to the
// next ";", which is then copied. Example: "User=a;Password=s3;X=1" becomes
// "User=a;Password=***;X=1". With no ";" after it, the value runs to the end of the text.
std::string MaskConnectionPassword(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        out += c;
        ++i;
        if (c == '=' && EndsInPasswordName(text, i - 1)) {
            std::size_t end = text.find(';', i);
            if (end == std::string::npos) {
                end = text.size();
            }
            out += "***";
            i = end;
        }
    }
    return out;
}

std::string EncodeErrorText(const std::string& s) {
    std::string kept;
    kept.reserve(s.size());
    for (const char c : s) {
        // Example: "a/b: c" keeps "ab c", which PercentEncode makes "ab%20c".
        if (c != '/' && c != ':')
            kept += c;
    }
    return format::PercentEncode(kept, kKeptPunctuation);
}

bool AppendErrorLog(const std::string& where, const std::string& msg,
                    const std::string& extra) noexcept {
    try {
        desktop::FileWriter log;
        // False when the file cannot be opened, and LogError then shows and sends nothing.
        if (!log.Open(GetAppDataDir() + "zlm.err.log", desktop::WriteMode::Append))
            return false;
        log << where << ';' << std::flush;
        log << MaskConnectionPassword(msg) << ';' << std::flush;
        log << MaskConnectionPassword(extra) << "\r\n" << std::flush;
        log.close();
        // Each field was flushed as it was written. The stream's state after close tells whether
        // every write and the close succeeded.
        return static_cast<bool>(log);
    } catch (...) {
        return false;
    }
}

void LogError(const std::string& where, const std::string& msg, const std::string& extra) noexcept {
    try {
        // Without a log line there is no box and no report.
        if (!AppendErrorLog(where, msg, extra)) {
            return;
        }
        // A repeat within one action is still logged above, but it shows no box and sends no
        // report.
        if (ShownInThisAction(msg))
            return;  // logged all the same
        const std::string text = "Exception occurred in: " + where + "\n" +
                                 "Exception: " + MaskConnectionPassword(msg) + "\n" +
                                 MaskConnectionPassword(extra);
        ui::ShowMessage(nullptr, text, "Exception", ui::Icon::Warning, ui::Buttons::Ok);

        // The report carries the box text, already masked, encoded for the query.
        WebGet("http://" + http::Hosts().webHost + "/error.asp?err=" + EncodeErrorText(text));
    } catch (...) {
        // The error log reports nothing about its own failures.
    }
}

void ShowFileStopMessage(const std::string& message) noexcept {
    try {
        // Shares ShownInThisAction's list with LogError, so one box appears per action, whichever
        // of them meets the message first.
        if (!ShownInThisAction(message))
            ui::ShowMessage(nullptr, message, "Database file", ui::Icon::Error);
    } catch (...) {
    }
}

void OpenFileByShell(ui::WindowHandle owner, const std::string& path) {
    std::error_code error;
    // The error_code overloads do not throw. An error reads as not existing, and a directory is
    // treated as missing.
    if (std::filesystem::exists(path, error) && !std::filesystem::is_directory(path, error)) {
        OpenDocumentFile(owner, path);
    } else {
        ui::ShowMessage(owner, "File does not exist", "Not found", ui::Icon::Warning);
    }
}

void OpenDocumentFile(ui::WindowHandle owner, const std::string& path) {
    desktop::FileTypes types;
    std::string type;
    switch (desktop::OpenDocument(path, types, type)) {
        case desktop::OpenResult::Opened:
            return;
        case desktop::OpenResult::Refused: {
            // The path goes in the log's third field, and the types the desktop found go in the
            // message.
            AppendErrorLog("OpenDocumentFile",
                           "Not opened: type " + type + " (by name " + types.byName +
                               ", by content " + types.byContent + ", overall " + types.overall +
                               ")",
                           path);
            ui::ShowMessage(
                owner,
                "This file is not opened: it is no document, picture, spreadsheet, PDF, "
                "web page, text or RTF file (its type is " +
                    type + ").",
                "Not opened", ui::Icon::Warning);
            return;
        }
        case desktop::OpenResult::NotStarted:
            ui::ShowMessage(owner, "No program could be started to open this file.", "Not opened",
                            ui::Icon::Warning);
            return;
    }
}

}  // namespace zl
