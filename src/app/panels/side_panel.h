// The main frame's drawer: the current character's portrait, the notifications, the links to the
// website and the community pages, the character list, the display languages and the settings
// entries. A new panel is made each time the drawer opens; it reads what it shows when built and
// rebuilds after its own actions and as character records finish loading.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <string>

#include "core/characters/character_manager.h"
#include "core/components/side_panel/side_panel_model.h"

class GlobalState;
class ListTile;
class QDialog;
class QScrollArea;
class QVBoxLayout;

class SidePanel : public QWidget {
    Q_OBJECT
  public:
    // Takes the supported characters and starts loading the records not loaded yet, each on a
    // later turn of the event loop.
    explicit SidePanel(QWidget* parent = nullptr);
    ~SidePanel() override;

    const CharacterMap& characterMap() const { return characterMap_; }
    // The entries as last built; null for one the list does not show.
    ListTile* entry(side_panel::EntryKind kind) const;
    ListTile* characterEntry(const std::string& id) const;
    // The entry of "en", "zh" or "ja".
    ListTile* languageEntry(const QString& languageCode) const;
    // The kinds of the shown entries, top to bottom.
    const std::vector<side_panel::EntryKind>& entryKinds() const { return kinds_; }
    // The portrait's picture path as last built.
    QString portraitPath() const { return portraitPath_; }
    // The notification popup while it is open.
    QDialog* notificationPopup() const { return popup_; }

  public slots:
    // Builds the list again from the current values.
    void rebuild();
    // Opens the popup with the notification headline and text.
    void showNotificationPopup();
    // Makes `id` the current character, with its default weapon and theme, and rebuilds.
    void switchCharacter(const std::string& id);

  private:
    class Portrait;

    void loadCharacter(const std::string& id);
    // When an entry of the list has keyboard focus: how to find the same entry after a rebuild.
    std::function<ListTile*()> focusedEntry() const;
    void addHeading(const char* key);
    ListTile* addEntry(side_panel::EntryKind kind);
    void addCharacters();
    void addLanguages();
    void openPage(QWidget* page);

    GlobalState& globalState_;
    CharacterMap characterMap_;
    QVBoxLayout* column_;
    // The list's scroll area stays from one rebuild to the next, and with it the list's place.
    QScrollArea* list_ = nullptr;
    QVBoxLayout* listColumn_ = nullptr;
    std::vector<side_panel::EntryKind> kinds_;
    std::map<side_panel::EntryKind, QPointer<ListTile>> entries_;
    std::map<std::string, QPointer<ListTile>> characterEntries_;
    std::map<QString, QPointer<ListTile>> languageEntries_;
    QString portraitPath_;
    QPointer<QDialog> popup_;
};
