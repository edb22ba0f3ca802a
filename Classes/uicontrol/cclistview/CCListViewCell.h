#pragma once
// One row of a CCListView: a colour layer with a normal and a selection look and an optional
// separator line (along the right edge in a horizontal list, along the bottom in a vertical one).
// Its content size is kept in the list's scaled units (see CCListView); it draws its own
// rectangle in node units so that it covers exactly its row on the screen. GL thread.

#include "engine/LayerColor.h"

enum CCListViewCellSeparatorStyle {
    CCListViewCellSeparatorStyleNone = 0,
    CCListViewCellSeparatorStyleSingleLine = 1,
};

class CCListViewCell : public engine::LayerColor {
 public:
    // Opaque white, size zero; autoreleased.
    static CCListViewCell* node();
    // The colour (with its alpha as the normal opacity) and size; autoreleased.
    static CCListViewCell* create(const engine::Color4B& color, float width, float height);

    CCListViewCell(const engine::Color4B& color, float width, float height);
    std::string className() const override { return "CCListViewCell"; }

    bool initWithColorWidthHeight(const engine::Color4B& color, float width, float height);

    // Store the normal look and apply it.
    void setColor(const engine::Color3B& color) override;
    void setOpacity(std::uint8_t opacity) override;

    void selected();
    void unselected();
    bool isSelected() const { return m_bSelected; }

    void setSelectionColor(const engine::Color3B& color) { m_selectionColor = color; }
    void setSelectionOpacity(std::uint8_t opacity) { m_selectionOpacity = opacity; }
    void setSeparatorStyle(int style) { m_nSeparatorStyle = style; }
    int getSeparatorStyle() const { return m_nSeparatorStyle; }
    void setSeparatorLineColor(const engine::Color3B& color) { m_separatorColor = color; }

    void draw(engine::Renderer& renderer, const engine::AffineTransform& world) override;

 private:
    int m_nSeparatorStyle = CCListViewCellSeparatorStyleNone;
    bool m_bSelected = false;
    engine::Color3B m_selectionColor{0, 0, 255};
    std::uint8_t m_selectionOpacity = 255;
    engine::Color3B m_normalColor{255, 255, 255};
    std::uint8_t m_normalOpacity = 255;
    engine::Color3B m_separatorColor{128, 128, 128};
};
