#pragma once
// The part every editing page has in common: its controls exchange one plain data struct,
// and the page's portable functions read that struct from the settings, compare it with the
// reference copy and commit it into the working copy.
#include "settings/settings.h"

template <class Base, class Data, Data (*ReadFrom)(const CSettings&), bool (*Differs)(const Data&, const CSettings&),
          bool (*CommitInto)(const Data&, CSettings&)>
class CDataPage : public Base {
public:
    using Base::Base;

    bool Commit(CSettings& working) override {
        const bool changed = CommitInto(Read(), working);
        this->SetModified(false);
        return changed;
    }

protected:
    // Controls to data (save) or data to controls.
    virtual void Exchange(Data& data, bool save) = 0;

    Data Read() {
        Data data;
        Exchange(data, true);
        return data;
    }
    void Show() override {
        Data data = ReadFrom(this->m_reference);
        Exchange(data, false);
    }
    bool IsModified() override { return Differs(Read(), this->m_reference); }
};
