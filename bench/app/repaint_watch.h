// Checks a benchmark's step against what the window really repainted: the step is timed until
// the window has painted its pending update, as its next frame would, instead of forcing a whole
// panel to paint; this watch then tells whether every label whose text the step changed was
// among the widgets painted, so that a step cannot pass by painting too little.
#pragma once

#include <benchmark/benchmark.h>

#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWidget>

class RepaintWatch : public QObject {
  public:
    // Watches the labels under `root` (and `root` itself); call before the step.
    void begin(QWidget* root) {
        painted_.clear();
        texts_.clear();
        labels_.clear();
        for (QLabel* label : root->findChildren<QLabel*>()) {
            if (!label->isVisible()) continue;
            labels_.append(label);
            texts_.insert(label, label->text());
            label->installEventFilter(this);
        }
    }

    // Whether each watched label on screen whose text changed since begin() was painted since;
    // stops watching.
    bool changedLabelsRepainted() {
        bool all = true;
        for (const QPointer<QLabel>& label : labels_) {
            if (!label) continue;
            label->removeEventFilter(this);
            // A label scrolled out of its view has nothing on screen to repaint.
            if (label->isVisible() && !label->visibleRegion().isEmpty() &&
                label->text() != texts_.value(label.data()) && !painted_.contains(label.data())) {
                all = false;
            }
        }
        labels_.clear();
        return all;
    }

    // How many watched labels changed their text since begin().
    int changedLabels() const {
        int changed = 0;
        for (const QPointer<QLabel>& label : labels_) {
            if (label && label->text() != texts_.value(label.data())) ++changed;
        }
        return changed;
    }

    // Runs `step` as one timed repetition of `state`, watching the labels under `root` outside
    // the timing; whether every label the step changed on screen was repainted.
    template <typename Step>
    bool timeStep(benchmark::State& state, QWidget* root, Step step) {
        state.PauseTiming();
        begin(root);
        state.ResumeTiming();
        step();
        state.PauseTiming();
        lastChanged_ = changedLabels();
        const bool repainted = changedLabelsRepainted();
        state.ResumeTiming();
        return repainted;
    }

    // How many labels the last timed step changed.
    int lastChanged() const { return lastChanged_; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted_.insert(watched);
        return false;
    }

  private:
    QList<QPointer<QLabel>> labels_;
    QHash<const QObject*, QString> texts_;
    QSet<const QObject*> painted_;
    int lastChanged_ = 0;
};
