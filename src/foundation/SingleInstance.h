#pragma once
// One running instance per user: the first start listens on a local socket; a later start
// hands its command line over (data identifier 1688) and ends.
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QLocalServer;
class QLockFile;

namespace leafline {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr int kHandOverId = 1688;

    // key names the instance ("Qelvar Leafline Maker4"); the user id is added to it.
    explicit SingleInstance(const QString& key, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the first instance (it now listens); false when another
    // instance is running.
    bool tryBecomePrimary();
    // Sends the arguments, joined by blanks and trimmed, to the running instance. Nothing
    // is sent without arguments. True when sent.
    bool handOver(const QStringList& arguments);

    QString serverName() const { return m_name; }

signals:
    // A later start handed its command line over.
    void received(int identifier, const QString& text);

private:
    void readConnection();

    QString m_name;
    QLocalServer* m_server = nullptr;
    std::unique_ptr<QLockFile> m_lock; // held while this process is the running instance
};

} // namespace leafline
