#pragma once
// One row of a table view. The table sets its index when it shows the cell and resets it when
// the cell goes back to the reuse queue; the data source fills it. GL thread.

#include "engine/Node.h"

namespace engine {

class TableViewCell : public Node {
 public:
    static constexpr unsigned kInvalidIndex = 0xFFFFFFFFu;

    static TableViewCell* create();
    TableViewCell();
    std::string className() const override { return "TableViewCell"; }

    unsigned idx() const { return idx_; }
    void setIdx(unsigned idx) { idx_ = idx; }
    // Called when the cell is taken out of sight for reuse; overrides call the base.
    virtual void reset() { idx_ = kInvalidIndex; }

 protected:
    ~TableViewCell() override;

 private:
    unsigned idx_ = kInvalidIndex;
};

}  // namespace engine
