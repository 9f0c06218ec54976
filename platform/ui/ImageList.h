// An image list of 32-bit colour images with alpha. Owns its HIMAGELIST.
#pragma once

#include <windows.h>
#include <commctrl.h>

namespace ui {

class ImageList {
public:
    ImageList() = default;
    // Copying is deleted because the destructor destroys the HIMAGELIST, so two copies would
    // destroy the same handle twice.
    ImageList(const ImageList&) = delete;
    ImageList& operator=(const ImageList&) = delete;
    ~ImageList() { Destroy(); }

    // Calling Create again drops the old list and its images first; the new list grows 8 images at
    // a time once `initial` is used up.
    bool Create(int width, int height, int initial = 8)
    {
        Destroy();
        width_ = width;
        height_ = height;
        list_ = ::ImageList_Create(width, height, ILC_COLOR32, initial, 8);
        return list_ != nullptr;
    }
    void Destroy()
    {
        if (list_)
            ::ImageList_Destroy(list_);
        list_ = nullptr;
    }
    HIMAGELIST Handle() const { return list_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Count is 0 before Create or after Destroy, which makes Draw refuse every index.
    int Count() const { return list_ ? ::ImageList_GetImageCount(list_) : 0; }
    void Clear()
    {
        if (list_)
            ::ImageList_RemoveAll(list_);
    }
    // Adds a 32-bit premultiplied-alpha or plain bitmap; the list keeps its own copy.
    int Add(HBITMAP bitmap) { return list_ ? ::ImageList_Add(list_, bitmap, nullptr) : -1; }
    int AddIcon(HICON icon) { return list_ ? ::ImageList_ReplaceIcon(list_, -1, icon) : -1; }
    bool Draw(HDC dc, int index, int x, int y) const
    {
        // A missing list or an index outside 0..Count()-1 returns false without calling
        // ImageList_Draw.
        return list_ && index >= 0 && index < Count() && ::ImageList_Draw(list_, index, dc, x, y, ILD_TRANSPARENT);
    }

private:
    HIMAGELIST list_ = nullptr;
    int width_ = 0, height_ = 0;
};

}  // namespace ui
