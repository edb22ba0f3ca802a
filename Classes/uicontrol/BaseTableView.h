#pragma once
// Vertical tables through the engine's table view (with cell reuse):
//   BaseTableView      (element "BaseTableView") rows from the cell class of its "type" (see
//                      TableCellClasses.h), each optionally over the "cellBG" picture at
//                      ("cellx", "celly"); a ZQTableView of "w" x "h" points filled top-down;
//   BaseTextTableView  (element "BaseTextTableView") a multi-line text, one wrapped TrueType label
//                      a row (the text's lines split at CR LF), in an engine table view filled
//                      bottom-up so that the first line shows at the top.
// Like the list view widget, each widget is a place holder in its parent: dovisit attaches its
// table to the widget's parent at the element's position. Rows beyond kMaxRows are not shown.
// Touch priority: "priority" as an integer, or as a priority name when that gives 0.
// GL thread.

#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/TableView.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/ZQTableView.h"

class BaseTableView : public BaseSprite, public engine::TableViewDataSource, public engine::TableViewDelegate {
 public:
    // Rows of a table; a data source counting more shows only these (each row's size is laid
    // out when the table reloads, so the count bounds that work).
    static constexpr unsigned kMaxRows = 1000;

    static BaseTableView* create(engine::Node* parent, const TiXmlElement* element, engine::MenuCallback menu);
    BaseTableView(engine::Node* parent, const TiXmlElement* element, engine::MenuCallback menu);
    ~BaseTableView() override;
    std::string className() const override { return "BaseTableView"; }

    using BaseSprite::initWithFile;
    // The picture, then the table. False (and no table) when the picture cannot be loaded.
    bool initWithFile(const std::string& path) override;

    void reloadData();
    ZQTableView* getTableView() const { return m_pTableView.get(); }
    void dovisit(int tag, int unused = 0);
    int getType() const { return m_nType; }
    // What the cell class reads (the chat object, or the running scene's buff list owner).
    engine::Ref* getDataSource() const { return m_dataSource.get(); }

    // Data source and delegate of the table.
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, unsigned idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

 private:
    bool m_bReload = true;
    engine::RefPtr<ZQTableView> m_pTableView;
    engine::WeakRef<engine::Ref> m_dataSource;
    int m_nType = 0;
    std::string m_strCellBG;
    int m_nCellX = 0;
    int m_nCellY = 0;
    int m_nCellW = 1;
    int m_nCellH = 1;
    int m_nWidth = 1;
    int m_nHeight = 1;
};

class BaseTextTableView : public BaseSprite, public engine::TableViewDataSource, public engine::TableViewDelegate {
 public:
    static constexpr int kLabelTag = 101;
    static constexpr unsigned kMaxRows = BaseTableView::kMaxRows;

    static BaseTextTableView* create(engine::Node* parent, const TiXmlElement* element);
    BaseTextTableView(engine::Node* parent, const TiXmlElement* element);
    ~BaseTextTableView() override;
    std::string className() const override { return "BaseTextTableView"; }

    using BaseSprite::initWithFile;
    bool initWithFile(const std::string& path) override;

    void reloadData();
    engine::TableView* getTableView() const { return m_pTableView.get(); }
    // Shows text, one row a line; reloads when pending and attaches the table.
    void dovisit(int tag, const std::string& text, int unused = 0);
    // The rows as held: the last line first.
    const std::vector<std::string>& getRows() const { return m_rows; }

    // The text's lines: split at every CR LF, empty lines between two kept, a final CR LF
    // giving no empty last line, a text without CR LF (the empty text too) one line.
    static std::vector<std::string> splitLines(const std::string& text);

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, unsigned idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}

 private:
    engine::Node* makeLabel(unsigned idx) const;

    engine::RefPtr<engine::TableView> m_pTableView;
    bool m_bReload = true;
    std::string m_strFontName;
    int m_nFontSize = 0;
    int m_nColorR = 0, m_nColorG = 0, m_nColorB = 0;
    int m_nAlignment = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<std::string> m_rows;
};
