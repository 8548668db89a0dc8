#pragma once

#include <QString>
#include <optional>

// Every message box, and the save dialog, goes through here, so tests can answer in advance.
struct Question {
    enum class Kind {
        Warning,     // exclamation icon, OK
        Information, // information icon, OK
        YesNo,       // question icon, Yes and No, No is the default
    };
    Kind kind;
    QString title;
    QString text;
};

enum class Answer { Ok, Yes, No };

// A folder to pick, for the export: the dialog's title and the folder it opens in.
struct FolderQuestion {
    QString title;
    QString start;
};

// The save dialog: it proposes a file name and offers the files that match the filter
// ("Text (*.txt)"); choosing an existing file asks before replacing it.
struct SaveFileQuestion {
    QString preset;
    QString filter;
};

class Questions
{
public:
    virtual ~Questions() = default;
    virtual Answer ask(const Question &question) = 0;
    // The chosen file, or none when the user cancels.
    virtual std::optional<QString> askSaveFileName(const SaveFileQuestion &question) = 0;
    // The chosen folder, or none when the user cancels.
    virtual std::optional<QString> askFolder(const FolderQuestion &question) = 0;
};
