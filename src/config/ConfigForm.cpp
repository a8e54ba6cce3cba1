#include "config/ConfigForm.h"

std::optional<TComboItem> TConfigForm::SelectedItem(const std::string& name) const
{
    const int index = ItemIndex(name);
    if (index < 0)
        return std::nullopt;
    const auto items = Items(name);
    if (size_t(index) >= items.size())
        return std::nullopt;
    return items[size_t(index)];
}
