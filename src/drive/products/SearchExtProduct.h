#pragma once
// The filter behind the search box of the product drop-down: the groups whose
// name holds the typed text stay whole, the others keep the products whose name
// holds it.
#include <string>
#include <vector>

#include "ProductTypes.h"

// ASCII letters compare without case unless `caseSensitive`; other bytes
// (UTF-8 sequences) compare as they are. An empty text matches every group.
bool GroupNameContains(const SProductGroup& group, const std::string& text, bool caseSensitive);

// Keeps every group whose name contains `text` (case-insensitive) with all its
// products, and of every other group the products whose name contains it; a group
// left without products goes. The groups keep their order, the products theirs.
void FilterProductGroups(std::vector<SProductGroup>& groups, const std::string& text);
