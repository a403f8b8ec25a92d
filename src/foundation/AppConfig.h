#pragma once
// Per-user settings: config.cfg (the main window's remembered folders) and the generic
// element-per-setting files behind PageEditorConfig.cfg.
#include <QString>
#include <QVariant>
#include <vector>

namespace leafline {

// config.cfg below UserDataDir: document element "Path", one child element per setting.
class TConfig {
public:
    QString Output; // default output folder of publishing
    QString Open;   // initial folder of the import file choice
    bool ShowStart = false;
    QString Project;
    QString Logo; // initial folder of the logo picture choice
    QString Motion;
    QString Background;
    QString Music; // initial folder of the music dialog
    // The password a new book starts with (shown in the settings before a project fills them);
    // empty unless the user configured one. No password is built into the program.
    QString BookPassword;
    // Longest run in seconds of one converter program (a PDF page, a page count) and of one
    // Office conversion; 0: no limit. A converter that hangs on a damaged file is killed then.
    int ConverterTimeLimit = 600;
    int OfficeTimeLimit = 900;

    // Reads folder/config.cfg, creating it with the defaults first when missing.
    void Load(const QString& folder);
    // Writes one element (the first one named key, or a new one at the end) and its field.
    void WriteSetting(const QString& key, const QString& value);
    QString fileName() const { return m_file; }

    static void CreateDefault(const QString& file);

private:
    void applyField(const QString& key, const QString& value, bool fromFile);
    QString m_file;
};

// The process-wide settings object (loaded by the main window with UserDataDir).
TConfig& Config();

// A settings file with declared properties: root element, one child element per property
// in declaration order, its text the value.
class TProjConfig {
public:
    explicit TProjConfig(QString rootName = QStringLiteral("ProjName"));
    virtual ~TProjConfig() = default;

    void Save(const QString& file);
    void Save(); // to the last file
    void Load(const QString& file);
    const QString& fileName() const { return m_file; }

    QVariant value(const QString& name) const;
    void setValue(const QString& name, const QVariant& value);

protected:
    // Declares a property; its type is the type of the default value (string, bool, int, double).
    void declare(const QString& name, const QVariant& defaultValue);

private:
    struct Property {
        QString name;
        QVariant value;
    };
    Property* find(const QString& name);
    const Property* find(const QString& name) const;

    QString m_root;
    QString m_file;
    std::vector<Property> m_properties;
};

// The page editor's last folders per kind of inserted medium (PageEditorConfig.cfg).
class TPageEditConfig : public TProjConfig {
public:
    TPageEditConfig();
    // UserDataDir/PageEditorConfig.cfg; the folder and its "ScreenShot" subfolder are created.
    static QString DefaultFile();
    // Loads the file when it exists, writes it with empty values otherwise.
    void Open();
};

} // namespace leafline
