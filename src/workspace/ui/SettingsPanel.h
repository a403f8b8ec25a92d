#pragma once
// The "Settings" tab of the design page: four collapsible groups of book settings and a
// search box. Every control writes one property of the open project and, where the running
// player can take it, sends it to the live preview at once.
#include "workspace/ui/DesignPanel.h"

#include <QWidget>
#include <functional>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QToolButton;
class QVBoxLayout;

namespace leafline {

class SettingsPanel : public QWidget, public DesignPanel {
    Q_OBJECT
public:
    // hardPagesChanged: told when the hard cover or hard page setting changed, so that the
    // next commit sets every page's stiffness again.
    SettingsPanel(DesignContext& context, std::function<void()> hardPagesChanged, QWidget* parent = nullptr);

    void showProject(TProject& project) override;
    void clear() override;

    // Shows only the controls whose keywords contain the text (all for an empty text).
    void search(const QString& text);
    // The mini-mode preview: start, or stop when it runs.
    void toggleMiniPreview();
    bool miniPreviewRunning() const { return m_miniRunning; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Row {
        QFormLayout* form;
        QWidget* field;
        QStringList keywords;
    };
    struct Box {
        QWidget* widget;
        std::vector<Row> rows;
    };
    struct Group {
        QToolButton* header;
        QWidget* body;
        std::vector<Box> boxes;
    };

    // Building.
    Group& addGroup(const char* name, const char* caption);
    Box& addBox(Group& group, const char* name, const char* caption);
    void addRow(Box& box, const char* labelName, const char* caption, QWidget* field, const char* keywords = nullptr);
    void addRow(Box& box, QWidget* field, const char* keywords = nullptr);
    QCheckBox* check(const char* name, const char* caption);
    QSpinBox* spin(const char* name, int min, int max);
    QDoubleSpinBox* realSpin(const char* name, double min, double max);
    QPushButton* colorButton(const char* name);
    QSlider* scale(const char* name, int max);
    void buildMain();
    void buildBook();
    void buildBrand();
    void buildNavigation();
    void setGroupOpen(Group& group, bool open);

    // Sends through the adapter; a preview that cannot take the call is logged.
    void send(const std::function<void()>& call);
    bool editable() const { return m_project && !m_filling; }
    // Picks a colour for a colour button; false when cancelled.
    bool pickColor(QPushButton* button);

    void fill();
    void backgroundChanged();
    void backSoundChanged();
    void pageBackgroundChanged();
    void logoChanged();
    void logoPictureChosen(const QString& path);
    void updateEnabled();
    void editTitleFont();
    void editDownload();
    void editAbout();
    void editBookcase();
    void chooseBackgroundPicture();
    void chooseMusic();
    void chooseGalleryBackground();
    void preloaderChosen();

    DesignContext& m_context;
    std::function<void()> m_hardPagesChanged;
    TProject* m_project = nullptr;
    bool m_filling = false;
    bool m_miniRunning = false;
    std::vector<Group> m_groups;
    QLineEdit* m_search;
    QVBoxLayout* m_groupsLayout;

    // rp_main
    QLineEdit* m_title;
    QLineEdit* m_google;
    QCheckBox* m_useMini;
    QSpinBox* m_miniWidth;
    QSpinBox* m_miniHeight;
    QPushButton* m_miniPreview;
    QCheckBox* m_usePassword;
    QLineEdit* m_password;
    QSpinBox* m_startPage;
    QRadioButton* m_backColor;
    QRadioButton* m_backImage;
    QCheckBox* m_useColor2;
    QPushButton* m_color1;
    QPushButton* m_color2;
    QComboBox* m_colorStyle;
    QLineEdit* m_image;
    QPushButton* m_imageBrowse;
    QPushButton* m_imageFind;
    QComboBox* m_imageStyle;
    QSlider* m_imageScale;
    QLabel* m_imageLabel;
    QCheckBox* m_gradient;
    QCheckBox* m_pageSound;
    QCheckBox* m_backSound;
    QPushButton* m_music;
    QWidget* m_backgroundBox = nullptr;
    QWidget* m_soundBox = nullptr;

    // rp_book
    QCheckBox* m_r2l;
    QCheckBox* m_hardCover;
    QCheckBox* m_hardPage;
    QCheckBox* m_corner;
    QCheckBox* m_centerBook;
    QCheckBox* m_landscape;
    QCheckBox* m_openBook;
    QDoubleSpinBox* m_speed;
    QLineEdit* m_drag;
    QDoubleSpinBox* m_foldLine;
    QLineEdit* m_zoom;
    QCheckBox* m_autoPlay;
    QDoubleSpinBox* m_duration;
    QCheckBox* m_repeat;
    QCheckBox* m_reflection;
    QDoubleSpinBox* m_refOffset;
    QSlider* m_refScale;
    QLabel* m_refLabel;
    QDoubleSpinBox* m_thick;
    QPushButton* m_spineColor;
    QDoubleSpinBox* m_curvature;
    QPushButton* m_pageBack;
    QSlider* m_pageBackScale;
    QDoubleSpinBox* m_edge;
    QPushButton* m_edgeColor;

    // rp_brand
    QRadioButton* m_logoNone;
    QRadioButton* m_logoImage;
    QLineEdit* m_logoPicture;
    QPushButton* m_logoBrowse;
    QLineEdit* m_logoUrl;
    QComboBox* m_logoTarget;
    QSpinBox* m_logoWidth;
    QSpinBox* m_logoHeight;
    QSlider* m_logoScale;
    QLabel* m_logoLabel;
    QComboBox* m_preloader;
    QPushButton* m_preloaderChoose;

    // rp_navigation
    std::vector<QCheckBox*> m_buttons;
};

} // namespace leafline
