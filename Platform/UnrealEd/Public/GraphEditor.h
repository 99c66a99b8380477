#pragma once

#include "CoreMinimal.h"
#include "Widgets/SCompoundWidget.h"

class UEdGraph;

/** The editor widget of one graph. Headless: it only knows its graph. */
class SGraphEditor : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SGraphEditor) : _GraphToEdit(nullptr) {}
		SLATE_ARGUMENT(UEdGraph*, GraphToEdit)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs) { EdGraphObj = InArgs._GraphToEdit; }
	UEdGraph* GetCurrentGraph() const { return EdGraphObj; }

private:
	UEdGraph* EdGraphObj = nullptr;
};
