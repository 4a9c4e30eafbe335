#pragma once
// Dialog 140: may the file that exists be replaced by the one from the container? Shows
// both files with the icon of the extension, size and modification time, and ends with
// 1 (yes), 2 (yes to all), 3 (no), 4 (no to all) or 0 (cancel or the close box).
#include <string>

#include "platform/attribute_data.h"
#include "framework/ui/dialog.h"

class COverwriteDlg : public CDialog {
public:
    // wide: the question comes from the current engine (UTF-16 path), else from the legacy
    // engine (ANSI path).
    COverwriteDlg(bool wide, HWND parent);
    ~COverwriteDlg() override;

    void SetQuestion(std::u16string path, const SLTDLibV2::AttributeData& existing, const SLTDLibV2::AttributeData& stored);
    void SetQuestion(std::string path, const SLTDLibV2::AttributeData& existing, const SLTDLibV2::AttributeData& stored);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override { EndDialog(0); }
    bool OnCommand(WORD id, WORD notifyCode) override;

private:
    // The existing file's record as the file system reports it now; the engine's copy when
    // the file cannot be examined.
    void RereadExisting();

    bool m_wide;
    std::u16string m_pathW;
    std::string m_pathA;
    SLTDLibV2::AttributeData m_existing;
    SLTDLibV2::AttributeData m_new;
    HICON m_fileIcon = nullptr;
};
