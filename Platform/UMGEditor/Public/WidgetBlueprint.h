#pragma once

#include "CoreMinimal.h"
#include "BaseWidgetBlueprint.h"
#include "Blueprint/WidgetBlueprintGeneratedClass.h"
#include "Misc/Guid.h"
#include "UObject/IntrinsicReflection.h"

class UWidgetAnimation;

/** A property of a widget bound to a function or a property of the user widget. */
struct UMGEDITOR_API FDelegateEditorBinding
{
	static UScriptStruct* StaticStruct();

	/** The widget's name. */
	FString ObjectName;
	/** The bound property of the widget ("Text", "Visibility", ...). */
	FName PropertyName;
	/** The function that gives the value, for function bindings. */
	FName FunctionName;
	/** The member that gives the value, for property bindings. */
	FName SourceProperty;
	FGuid MemberGuid;
	EBindingKind Kind = EBindingKind::Function;

	bool operator==(const FDelegateEditorBinding& Other) const { return ObjectName == Other.ObjectName && PropertyName == Other.PropertyName; }
};

/**
 * A Widget Blueprint: a widget tree (the design), animations, property bindings and graphs. Widgets marked as
 * variables are members of the generated class; WidgetVariableNameToGuidMap gives each widget variable a stable
 * GUID that survives renames.
 */
class UMGEDITOR_API UWidgetBlueprint : public UBaseWidgetBlueprint
{
	DECLARE_CLASS_INTRINSIC(UWidgetBlueprint, UBaseWidgetBlueprint, CLASS_Native, TEXT("/Script/UMGEditor"))

public:
	UWidgetBlueprint() = default;

	TArray<FDelegateEditorBinding> Bindings;
	TArray<TObjectPtr<UWidgetAnimation>> Animations;
	TMap<FName, FGuid> WidgetVariableNameToGuidMap;

	/** Records a new widget variable (a fresh GUID for the name). */
	void OnVariableAdded(const FName& VariableName);
	/** Carries the widget variable's GUID over to its new name. */
	void OnVariableRenamed(const FName& OldName, const FName& NewName);
	void OnVariableRemoved(const FName& VariableName);

	UClass* GetBlueprintClass() const override;
	void ForEachGeneratedClassVariable(TFunctionRef<void(const FBPVariableDescription&)> Visit) const override;
};
