// The platform's message dialog: an icon, the message in a static control and real push buttons, so screen
// readers and test clients can read and press them. Data in (text, kind, buttons), ShowModal, result out.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Button.h"
#include "Form.h"
#include "Label.h"

namespace ui {

enum class MsgDlgType { Warning, Error, Information, Confirmation, Custom };
enum MsgDlgButton : unsigned { mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8 };
using MsgDlgButtons = unsigned;

class MessageDialog : public Form {
public:
    MessageDialog(std::wstring message, MsgDlgType type, MsgDlgButtons buttons);
    ~MessageDialog() override;

    // Outer size and position, valid after Create.
    int Width() const;
    int Height() const;
    void SetPosition(int left, int top) const;
    void SetCaption(const std::wstring& caption) { SetText(caption); }

protected:
    void CreateComponents() override;
    bool PreviewKeyDown(WPARAM vk) override;

private:
    std::wstring message_;
    MsgDlgType type_;
    MsgDlgButtons buttons_;
    Label icon_, text_;
    std::vector<std::unique_ptr<Button>> buttonControls_;
    int cancelResult_ = mrCancel;
};

}  // namespace ui
