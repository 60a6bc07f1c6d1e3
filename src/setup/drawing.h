// SPDX-License-Identifier: MIT
// The setup dialog's drawn frame (drawing.cpp): the five tabs over the cards and the 3-D
// frame behind each card's controls, drawn in the colours of the dialog's palette.
#pragma once

struct SetupForm;

// Draws PTab(index) with its caption, bold when it is the tab in front.
void DrawTab(SetupForm& f, int index);
// Draws CardFrame(index) at the size of its card.
void DrawCard(SetupForm& f, int index);
