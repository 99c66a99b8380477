#pragma once

#include "CoreMinimal.h"
#include "K2Node_ConstructObjectFromClass.h"

/** Create Widget: a new user widget of the chosen class, owned by "OwningPlayer"; the class's "Expose on Spawn" variables become inputs. */
class UMGEDITOR_API UK2Node_CreateWidget : public UK2Node_ConstructObjectFromClass
{
	DECLARE_CLASS_INTRINSIC(UK2Node_CreateWidget, UK2Node_ConstructObjectFromClass, CLASS_Native, TEXT("/Script/UMGEditor"))

public:
	UK2Node_CreateWidget() = default;

	static const FName OwningPlayerPinName;

	UEdGraphPin* GetOwningPlayerPin() const { return FindPin(OwningPlayerPinName, EGPD_Input); }

	void AllocateDefaultPins() override;
	FText GetTooltipText() const override;
	FText GetKeywords() const override;
	FText GetMenuCategory() const override;

protected:
	UClass* GetClassPinBaseClass() const override;
	FText GetBaseNodeTitle() const override;
	FText GetNodeTitleFormat() const override;

private:
	/** Gives the pin the editor's tool tip: its type and label, then Description. */
	void SetPinToolTip(UEdGraphPin& Pin, const FText& Description) const;
};
