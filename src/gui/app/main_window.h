#pragma once

#include <QMainWindow>

namespace glyphmill::gui {

class TVxFormSR;
class TVxOneInstance;

// The program's main window. It carries the window-placement component and the
// single-instance guard; the tabs and the output area are built on this frame.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char* kInstanceName = "{2CCA57B4-4CC9-479B-A757-FAAEF2633CF0}";

    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    TVxOneInstance* oneInstance() const { return VxOneInstance1; }
    TVxFormSR* formSR() const { return VxFormSR1; }

    static QString captionText();

private:
    void VxOneInstance1CanShow();

    TVxOneInstance* VxOneInstance1 = nullptr;
    TVxFormSR* VxFormSR1 = nullptr;
};

} // namespace glyphmill::gui
