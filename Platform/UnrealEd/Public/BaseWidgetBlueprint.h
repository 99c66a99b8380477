#pragma once

#include "CoreMinimal.h"
#include "Engine/Blueprint.h"

class UWidget;
class UWidgetTree;

/** A Blueprint with a widget tree: the widgets the designer lays out. */
class UBaseWidgetBlueprint : public UBlueprint
{
	DECLARE_CLASS_INTRINSIC(UBaseWidgetBlueprint, UBlueprint, CLASS_Abstract | CLASS_Native, TEXT("/Script/UMGEditor"), UMGEDITOR_API)

public:
	UBaseWidgetBlueprint();

	TObjectPtr<UWidgetTree> WidgetTree;

	/** Every widget of the tree, parents before children. */
	UMGEDITOR_API TArray<UWidget*> GetAllSourceWidgets() const;
	UMGEDITOR_API void ForEachSourceWidget(TFunctionRef<void(UWidget*)> Fn) const;
};
