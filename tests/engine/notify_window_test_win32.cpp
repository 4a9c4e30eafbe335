// Notifications delivered to a real window: a hidden window on its own thread with its own
// message loop, as the progress dialogs have.
#include <windows.h>

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine_api.h"
#include "engine/oz_file_error.h"
#include "engine/progress_records.h"
#include "engine/run_job.h"

namespace {

using namespace SLTDLibV2;

// Same message id as the notifier tests use.
constexpr UINT kMessage = 0x8002;
constexpr wchar_t kClassName[] = L"VaultrixNotifyTestWindow";

// Holds the fields one notification reveals; each type fills only its own fields.
struct Received {
    UINT type = 0;
    std::u16string containerPath;
    uint64_t totalBytes = 0;
    int32_t success = -1;
    std::u16string destination;
    uint32_t existingAttributes = 0;
    uint64_t storedSize = 0;
};

// Written by the window's thread while the sender waits in SendMessage, read after joining.
std::vector<Received> g_received;

// Runs on the window thread. The job's send waits for this return, so the record pointers stay
// valid while they are read.
LRESULT CALLBACK NotifyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kMessage) {
        Received r;
        r.type = static_cast<UINT>(wParam);
        switch (wParam) {
            case Notify::kEncryptBegin: {
                const auto* record = reinterpret_cast<const EncryptProgressRecord*>(lParam);
                r.containerPath = record->containerPath;
                r.totalBytes = record->totalBytes;
                break;
            }
            case Notify::kEncryptEnd:
            case Notify::kDecryptEnd: {
                const auto* record = reinterpret_cast<const JobEndRecord*>(lParam);
                r.containerPath = record->containerPath;
                r.success = record->success;
                break;
            }
            case Notify::kOverwriteQuestion: {
                const auto* record = reinterpret_cast<const OverwriteQuestionRecord*>(lParam);
                r.destination = record->destinationPath;
                r.existingAttributes = record->existing.attributes;
                r.storedSize = record->stored.Size();
                g_received.push_back(r);
                // Answers Skip. DecryptPipeline throws InternalError on any other answer, so this
                // checks the answer's way back to the job.
                return static_cast<LRESULT>(OverwriteAnswer::Skip);
            }
            default:
                break;
        }
        g_received.push_back(r);
        return 0;
    }
    // WM_CLOSE destroys the window, and WM_DESTROY then posts WM_QUIT, which ends the thread's
    // message loop so Close can join.
    if (message == WM_CLOSE) {
        DestroyWindow(window);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A hidden window living on its own thread until it is closed.
class WindowThread {
public:
    // Waits on the future until the thread has created the window, or failed to, so Handle is set
    // when the constructor returns. The thread touches the local promise only before set_value.
    WindowThread() {
        std::promise<HWND> created;
        std::future<HWND> handle = created.get_future();
        m_thread = std::thread([&created] {
            WNDCLASSW windowClass{};
            windowClass.lpfnWndProc = &NotifyWindowProc;
            windowClass.hInstance = GetModuleHandleW(nullptr);
            windowClass.lpszClassName = kClassName;
            RegisterClassW(&windowClass);
            HWND window = CreateWindowExW(0, kClassName, L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                          GetModuleHandleW(nullptr), nullptr);
            created.set_value(window);
            // If creation fails, the thread ends at once and Handle stays null.
            if (window == nullptr) return;
            MSG msg;
            // GetMessageW returns 0 on WM_QUIT and -1 on error; both stop the loop.
            while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        });
        m_window = handle.get();
    }
    ~WindowThread() { Close(); }

    // Calling Close again, for example from the destructor, returns early once the thread has been
    // joined.
    void Close() {
        if (!m_thread.joinable()) return;
        if (m_window != nullptr) PostMessageW(m_window, WM_CLOSE, 0, 0);
        m_thread.join();
    }
    HWND Handle() const { return m_window; }

private:
    std::thread m_thread;
    HWND m_window = nullptr;
};

// Sends only EncryptBegin, with the job's first path as the container path and a total of 1234.
// The end notification comes from the job runner.
void EncryptPipeline(const CJobRecord& job, JobNotifier& notifier) {
    notifier.EncryptBegin(EncryptProgressRecord{job.m_firstPath.c_str(), nullptr, 1234, 0, 0, 0});
}

void DecryptPipeline(const CJobRecord&, JobNotifier& notifier) {
    OverwriteQuestionRecord question{u"C:\\out\\\u6587\u66F8.txt", {}, {}};
    question.existing.attributes = Attr::kArchive | Attr::kReadOnly;
    // A size above 32 bits checks that the high half reaches the window.
    question.stored.SetSize(0x100000002ull);
    if (notifier.AskOverwrite(question) != OverwriteAnswer::Skip) throw UOZFile::InternalError;
}

constexpr JobPipelines kPipelines{&EncryptPipeline, &DecryptPipeline};

// Expected sequence: 1 encrypt begin, 2 encrypt end with success 1, 16 overwrite question, 12
// decrypt end. The container path comes from the quoted command-line argument.
TEST(NotifyWindow, RegisteredWindowReceivesNotificationsWithTheirRecords) {
    g_received.clear();
    WindowThread window;
    ASSERT_NE(window.Handle(), nullptr);
    ASSERT_TRUE(SetNotifyWindow(window.Handle(), kMessage));

    EXPECT_EQ(RunJobWith(u"a -pk \"C:\\\u66F8\u985E.lock\" C:\\in", kPipelines), 0);
    EXPECT_EQ(RunJobWith(u"e -edirC:\\out \"C:\\d.lock\"", kPipelines), 0);
    // Cleared before the window closes, so no later job sends to it.
    ClearNotifyWindow();
    window.Close();

    ASSERT_EQ(g_received.size(), 4u);
    EXPECT_EQ(g_received[0].type, 1u);
    EXPECT_EQ(g_received[0].containerPath, u"C:\\\u66F8\u985E.lock");
    EXPECT_EQ(g_received[0].totalBytes, 1234u);
    EXPECT_EQ(g_received[1].type, 2u);
    EXPECT_EQ(g_received[1].success, 1);
    EXPECT_EQ(g_received[1].containerPath, u"C:\\\u66F8\u985E.lock");
    EXPECT_EQ(g_received[2].type, 16u);
    EXPECT_EQ(g_received[2].destination, u"C:\\out\\\u6587\u66F8.txt");
    EXPECT_EQ(g_received[2].existingAttributes, Attr::kArchive | Attr::kReadOnly);
    EXPECT_EQ(g_received[2].storedSize, 0x100000002ull);
    EXPECT_EQ(g_received[3].type, 12u);
    EXPECT_EQ(g_received[3].containerPath, u"C:\\d.lock");
}

TEST(NotifyWindow, WindowThatIsGoneIsNotNotifiedAndTheJobGoesOn) {
    g_received.clear();
    WindowThread window;
    const HWND handle = window.Handle();
    ASSERT_NE(handle, nullptr);
    ASSERT_TRUE(SetNotifyWindow(handle, kMessage));
    // Close joins the thread, so the window is destroyed before the job runs.
    window.Close();

    EXPECT_EQ(RunJobWith(u"a -pk c.lock in", kPipelines), 0);
    EXPECT_TRUE(g_received.empty());

    // A handle that no longer names a window is not registered.
    EXPECT_FALSE(SetNotifyWindow(handle, kMessage));
    ClearNotifyWindow();
}

}  // namespace
