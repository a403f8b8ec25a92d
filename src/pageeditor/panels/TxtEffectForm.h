#pragma once
// "TXT Effect": chooses and tunes the entrance and leave effects of a plain text and shows
// them at once in a small preview movie (the runtime's text-effect preview, played with the
// same effect engine as the published book).
#include "foundation/ui/BaseForm.h"
#include "pageeditor/TextEffectRules.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QSpinBox;

namespace leafline {

class TQeffects;
class TQtexteffect;
class Ttxt;
class WebMovieHost;

class TtxtEffectfrm : public TBaseForm {
    Q_OBJECT
public:
    // element: the text whose effects the dialog starts from (copied; the dialog works on
    // its own scratch element).
    explicit TtxtEffectfrm(const Ttxt& element, QWidget* parent = nullptr);
    ~TtxtEffectfrm() override;

    // The dialog's scratch element: the text with the effects as chosen.
    const Ttxt& Scratch() const { return *m_scratch; }
    // Whether the effects differ from those of element (never while loading).
    bool EffectsChanged(const Ttxt& element) const;
    WebMovieHost* PreviewMovie() const { return m_movie; }
    // The preview requests sent to the movie so far (function names, in order).
    const QStringList& SentPreviews() const { return m_sent; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Group {
        QGroupBox* box = nullptr;
        QComboBox* effect = nullptr;
        QDoubleSpinBox* delay = nullptr;
        QSpinBox* loop = nullptr;
        QDoubleSpinBox* loopdelay = nullptr;
        QCheckBox* rollback = nullptr;
        QComboBox* speed = nullptr;
    };
    Group makeGroup(bool leave);
    void loadGroup(const Group& group, const TQeffects& list, bool leave);
    EffectChoice choiceOf(const Group& group) const;
    void groupChanged(bool leave);
    void preview(const QString& function, int group);
    void sendPending();

    std::unique_ptr<Ttxt> m_scratch;
    std::unique_ptr<TQtexteffect> m_catalogue;
    Group m_enter;
    Group m_leave;
    WebMovieHost* m_movie = nullptr;
    int m_loading = 0;
    bool m_started = false;
    bool m_ready = false;
    QString m_pendingFunction; // the last preview asked for before the movie was ready
    int m_pendingGroup = 0;
    QStringList m_sent;
};

// Opens the dialog on element (the text panel's scratch element): after OK with changed
// effects the dialog's scratch element is copied into element and true is returned.
bool OpenTextEffectDialog(Ttxt& element, QWidget* parent = nullptr);

} // namespace leafline
