#pragma once

#include "player/Layout.h"

#include "controls/ImageList.h"

#include <array>

class QWidget;

namespace platform {
class Control;
class Form;
class PictureLoader;
}  // namespace platform

// Every control of the layout, built on the window by walking the layout's tables:
// placed, coloured, lettered and given its picture, stacked and put in tab order.
class Controls {
public:
    explicit Controls(platform::Form& window);

    platform::Control& control(layout::Ctl id) { return *slots_[index(id)].control; }
    QWidget* widget(layout::Ctl id) { return slots_[index(id)].widget; }  // null for the timers and the volume pictures

    template <class T> T& as(layout::Ctl id) { return static_cast<T&>(control(id)); }

    // Every picture again, at `scale` (the window moved to a screen of another ratio); what
    // was drawn from them (faces, the volume picture shown) is for the caller to draw anew.
    void reloadPictures(double scale);

private:
    struct Slot {
        platform::Control* control = nullptr;
        QWidget* widget = nullptr;
        bool windowed = false;
    };

    static std::size_t index(layout::Ctl id) { return std::size_t(id); }
    void add(layout::Ctl id, platform::Control& control, QWidget* widget, bool windowed);
    QWidget& area(layout::Ctl container);
    platform::ScaleUnit unitOf(layout::Ctl container);

    void buildForm();
    void buildPictureBoxes();
    void buildLabels();
    template <class L> void setUpLabel(const layout::LabelRow& r, L& label);
    void buildButtons();
    void buildTextBox();
    void buildImages();
    void buildLines();
    void buildTimers();
    void buildMediaSite();
    void prepareTexts();
    void setPictures(platform::PictureLoader& pictures);
    template <std::size_t N> void stack(const std::array<layout::Ctl, N>& topmostFirst);
    void orderTabs();

    platform::Form& window_;
    platform::ImageList volumePictures_;
    std::array<Slot, layout::kControlCount> slots_{};
};
