#pragma once
// What the analysis thread shows of itself in the window that started it. Every call comes on the user-interface
// thread, while the analysis waits for it; the messages go through the dialog hook (Dialogs.h), not through here.

#include "platform/UnicodeString.h"

class AnalysisReport {
public:
    // Panels 0 to 4 of the status bar: the video's measurements and its digest.
    virtual void SetStatusPanel(int panel, const UnicodeString& text) = 0;
    // The analysis ended without success: save disabled, open enabled, ticker off.
    virtual void ResetAfterAnalysis() = 0;
    // The analysis succeeded: save and open enabled, ticker off, the bar full.
    virtual void ShowAnalysisComplete() = 0;
    // The video is catalogued already, as the record VIEW_ID names: that record is shown in the record form.
    virtual void ShowDuplicateRecord() = 0;

protected:
    ~AnalysisReport() = default;
};
