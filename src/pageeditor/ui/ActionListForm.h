#pragma once
// "Set Action": the dialog that edits an element's click action and hover effect.
//
// The dialog works on copies of the element's action and effect. OK builds the new action
// from the chosen kind and its fields, and only when it differs from the copies (the action
// rules' change test) the copies take it and the owner is told, while the dialog still
// exists; the owner stores it into the element. In the click-only mode, which the property
// panels use, the hover group is hidden and the element's hover effect stays as it is.
#include "foundation/ui/BaseForm.h"
#include "model/BookProj.h"

#include <QColor>
#include <QStringList>

#include <array>
#include <functional>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QWidget;

namespace leafline {

class TFileListBox;
class TPageEditConfig;

class TActionListfrm : public TBaseForm {
    Q_OBJECT
public:
    // The owner's part of a confirmed change: it reads the working copies.
    using ChangeHandler = std::function<void(const Taction& action, const Teffmenter& effect)>;

    // folders: the remembered folders of the file choices (may be null); dataDir: where
    // files a book cannot show as they are (metafiles, some audio and video) are converted to.
    TActionListfrm(TPageEditConfig* folders, const QString& dataDir, QWidget* parent = nullptr);
    ~TActionListfrm() override;

    // Sets the dialog up: click-only hides the hover group. Clears every choice and field.
    void SetClickOnly(bool clickOnly);
    bool ClickOnly() const { return m_clickOnly; }
    // Fills the dialog from copies of action (with its side values) and effect.
    void Load(const Taction& action, const Teffmenter& effect);
    void SetChangeHandler(ChangeHandler handler) { m_onChange = std::move(handler); }

    // OK: checks the inputs (a refused link or e-mail address keeps the dialog open with a
    // message), builds the new action and effect and, when they change something, hands
    // them to the owner. The dialog closes unless an input was refused.
    void Confirm();
    bool Changed() const { return m_changed; }

    const Taction& WorkingAction() const { return m_action; }
    const Teffmenter& WorkingEffect() const { return m_effect; }
    // The skin files offered (full paths), in the order of their drop-downs.
    const QStringList& GallerySkins() const { return m_gallerySkins; }
    const QStringList& VideoSkins() const { return m_videoSkins; }
    const QStringList& MusicSkins() const { return m_musicSkins; }

    // The folder whose "gal", "Player" and "snds" sub-folders hold the skins; empty (the
    // default): the installation's "elements" folder.
    static QString SkinFolder;

    // The built-in functions of the "Funcion" drop-down, in order.
    static const QStringList& BuiltInFunctions();

private:
    QWidget* buildHover();
    QWidget* buildClick();
    QWidget* buildSheets();
    void clearInputs();
    void chooseKind(int kind);
    int chosenKind() const;
    void updateClickGroup();
    void chooseColour(QPushButton* button, QColor* colour);
    void showColour(QPushButton* button, const QColor& colour);
    void addPhotos();
    void addMusic();
    void chooseFile(QLineEdit* field, const char* folderKey, const QString& filter);
    QString startFolder(const char* key) const;
    void rememberFolder(const char* key, const QString& file);
    QString skinOf(const QComboBox* box, const QStringList& paths) const;
    void selectSkin(QComboBox* box, QStringList& paths, const QString& file);
    Teffmenter* newEffect() const;
    bool refused(const QString& message, QWidget* field);

    TPageEditConfig* m_folders;
    QString m_dataDir;
    bool m_clickOnly = true;
    bool m_changed = false;
    ChangeHandler m_onChange;
    Taction m_action;
    Teffmenter m_effect;
    QStringList m_gallerySkins;
    QStringList m_videoSkins;
    QStringList m_musicSkins;
    QColor m_borderColour;
    QColor m_glowColour;

    QWidget* m_hover = nullptr;
    QCheckBox* m_hoverCheck = nullptr;
    std::array<QRadioButton*, 6> m_effects{};
    QLineEdit* m_borderWidth = nullptr;
    QPushButton* m_borderColourButton = nullptr;
    QLineEdit* m_zoom = nullptr;
    QLineEdit* m_glow = nullptr;
    QPushButton* m_glowColourButton = nullptr;

    QCheckBox* m_clickCheck = nullptr;
    QWidget* m_kindsBox = nullptr;
    std::array<QRadioButton*, 10> m_kinds{};
    QStackedWidget* m_sheets = nullptr;
    QLineEdit* m_page = nullptr;
    QLineEdit* m_url = nullptr;
    QComboBox* m_target = nullptr;
    QLineEdit* m_email = nullptr;
    QPlainTextEdit* m_content = nullptr;
    QComboBox* m_function = nullptr;
    QLineEdit* m_functionText = nullptr;
    QLineEdit* m_jsFunction = nullptr;
    QLineEdit* m_video = nullptr;
    QComboBox* m_videoSkin = nullptr;
    TFileListBox* m_music = nullptr;
    QComboBox* m_musicSkin = nullptr;
    QLineEdit* m_swf = nullptr;
    TFileListBox* m_photos = nullptr;
    QComboBox* m_gallerySkin = nullptr;
    QWidget* m_titlePanel = nullptr;
    QLineEdit* m_title = nullptr;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_height = nullptr;
};

// Opens the dialog in the click-only mode on an element's action and hover effect; on a
// confirmed change onChange runs with the dialog's working copies. True when it ran.
bool OpenActionDialog(QWidget* parent, TPageEditConfig* folders, const QString& dataDir, const Taction& action,
                      const Teffmenter& effect, const TActionListfrm::ChangeHandler& onChange);

} // namespace leafline
