// A window system for tests, "pinloomtest": Qt's offscreen platform with an accessibility
// bridge standing in for the bus, active from the start, so that the events a screen reader
// would get can be listened to (QAccessible::installUpdateHandler); or, asked by its arguments, a
// platform that starts without a screen ("noscreen") or fails to start ("fail"), after saying two
// things ("several") or one thing over two lines
// ("multiline") while Qt starts it.
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <qpa/qplatformintegrationfactory_p.h>
#include <qpa/qplatformintegrationplugin.h>

#include <QStringList>
#include <memory>

namespace {

// Everything is offscreen's but the accessibility.
class TestIntegration : public QPlatformIntegration {
 public:
  explicit TestIntegration(QPlatformIntegration* offscreen) : offscreen_(offscreen) {}

  void initialize() override {
    offscreen_->initialize();
    // As when a screen reader listens: Qt sends its events.
    accessibility_.setActive(true);
  }
  void destroy() override { offscreen_->destroy(); }
  bool hasCapability(Capability capability) const override {
    return offscreen_->hasCapability(capability);
  }
  QPlatformWindow* createPlatformWindow(QWindow* window) const override {
    return offscreen_->createPlatformWindow(window);
  }
  QPlatformBackingStore* createPlatformBackingStore(QWindow* window) const override {
    return offscreen_->createPlatformBackingStore(window);
  }
  QAbstractEventDispatcher* createEventDispatcher() const override {
    return offscreen_->createEventDispatcher();
  }
  QPlatformFontDatabase* fontDatabase() const override { return offscreen_->fontDatabase(); }
  QPlatformClipboard* clipboard() const override { return offscreen_->clipboard(); }
  QPlatformInputContext* inputContext() const override { return offscreen_->inputContext(); }
  QPlatformServices* services() const override { return offscreen_->services(); }
  QPlatformNativeInterface* nativeInterface() const override {
    return offscreen_->nativeInterface();
  }
  QStringList themeNames() const override { return offscreen_->themeNames(); }
  QPlatformTheme* createPlatformTheme(const QString& name) const override {
    return offscreen_->createPlatformTheme(name);
  }
  QVariant styleHint(StyleHint hint) const override { return offscreen_->styleHint(hint); }
  QPlatformAccessibility* accessibility() const override { return &accessibility_; }
#if QT_CONFIG(draganddrop)
  QPlatformDrag* drag() const override {
    // Last in the class: clang-format 14 lays out no short function after an #endif.
    return offscreen_->drag();
  }
#endif

 private:
  std::unique_ptr<QPlatformIntegration> offscreen_;
  mutable QPlatformAccessibility accessibility_;
};

class TestPlatformPlugin : public QPlatformIntegrationPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QPlatformIntegrationFactoryInterface_iid FILE "test_platform.json")

 public:
  QPlatformIntegration* create(const QString& key, const QStringList& arguments, int& argc,
                               char** argv) override {
    if (key.compare(QLatin1String("pinloomtest"), Qt::CaseInsensitive) != 0) return nullptr;
    if (arguments.contains(QLatin1String("several"))) {
      qWarning("the first problem");
      qWarning("the second problem");
    }
    if (arguments.contains(QLatin1String("multiline"))) qWarning("a problem\n  over two lines");
    if (arguments.contains(QLatin1String("fail"))) return nullptr;
    // Offscreen's own configuration can give it no screen.
    QStringList offscreenArguments;
    if (arguments.contains(QLatin1String("noscreen")))
      offscreenArguments << QStringLiteral("configfile=" PINLOOM_NO_SCREEN_CONFIG);
    QPlatformIntegration* offscreen = QPlatformIntegrationFactory::create(
        QStringLiteral("offscreen"), offscreenArguments, argc, argv);
    if (!offscreen) return nullptr;
    return new TestIntegration(offscreen);
  }
};

}  // namespace

#include "test_platform.moc"
