#pragma once
// A pie gauge: the share of Progress in MaxValue as a pie and a percentage.

#include <QColor>
#include <QWidget>

class TGauge : public QWidget {
  public:
    explicit TGauge(QWidget *parent = nullptr);

    int MaxValue() const { return max_; }
    int Progress() const { return progress_; }
    void SetMaxValue(int value);
    void SetProgress(int value); // kept within 0 to MaxValue
    int PercentDone() const;

    void SetForeColor(const QColor &color) { fore_ = color; }
    void SetBackColor(const QColor &color) { back_ = color; }

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    int max_ = 100;
    int progress_ = 0;
    QColor fore_ = Qt::black;
    QColor back_ = Qt::white;
};
