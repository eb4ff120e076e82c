#pragma once
// What the slide show file writer and the player use of the slide show editor: its list of
// slides (items are paths in the form gSlideFile holds), its file-name label and its
// slide-count label. The editor registers itself while it is loaded; with none registered
// the writer and the player behave as if the editor were not open.
#include <QString>

class SlideEditorLink {
public:
    virtual ~SlideEditorLink() = default;
    virtual int listCount() const = 0;
    virtual QString listItem(int index) const = 0;
    // The picture an item names, as the writer copies or stores it (the editor puts the
    // show's folder in front of a relative item).
    virtual QString entryPath(int index) const { return listItem(index); }
    virtual void removeListItem(int index) = 0;                      // later items move up
    virtual void replaceListItem(int index, const QString& text) = 0; // same position
    virtual void setListIndex(int index) = 0;                         // selects an item
    virtual void setFilenameCaption(const QString& text) = 0;          // lblFilename
    virtual QString filenameCaption() const = 0;                      // the show's full path, or "Untitled.cvq"
    virtual void setNumSlidesCaption(const QString& text) = 0;         // lblNumSlides
    // Opens the slide description editor modally (frmDescription).
    virtual void showDescriptionEditor() = 0;
};

// The editor registers itself at load and passes nullptr at unload.
void setSlideEditorLink(SlideEditorLink* editor);
SlideEditorLink* slideEditorLink();
