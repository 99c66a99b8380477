/*
 * Implements the Widget Blueprint asset: reflection data for its types, access to the widgets of
 * its tree, and the variables those widgets give the generated class. The name-to-GUID map is the
 * shared state: the OnVariable methods keep it current as widgets are added, renamed and removed,
 * and ForEachGeneratedClassVariable reads it to give each variable its identity.
 */
#include "WidgetBlueprint.h"
#include "Animation/WidgetAnimation.h"
#include "Blueprint/WidgetBlueprintGeneratedClass.h"
#include "Blueprint/WidgetTree.h"
#include "EdGraphSchema_K2.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_INTRINSIC_STRUCT(FDelegateEditorBinding, TEXT("/Script/UMGEditor"), {
	AddNativeProperty(Struct, TEXT("ObjectName"), &FDelegateEditorBinding::ObjectName);
	AddNativeProperty(Struct, TEXT("PropertyName"), &FDelegateEditorBinding::PropertyName);
	AddNativeProperty(Struct, TEXT("FunctionName"), &FDelegateEditorBinding::FunctionName);
	AddNativeProperty(Struct, TEXT("SourceProperty"), &FDelegateEditorBinding::SourceProperty);
	AddNativeProperty(Struct, TEXT("MemberGuid"), &FDelegateEditorBinding::MemberGuid);
	AddNativeProperty(Struct, TEXT("Kind"), &FDelegateEditorBinding::Kind);
})

IMPLEMENT_CORE_INTRINSIC_CLASS(UBaseWidgetBlueprint, UBlueprint, {
	AddNativeProperty(Class, TEXT("WidgetTree"), &UBaseWidgetBlueprint::WidgetTree, CPF_InstancedReference);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UWidgetBlueprint, UBaseWidgetBlueprint, {
	AddNativeProperty(Class, TEXT("Bindings"), &UWidgetBlueprint::Bindings);
	AddNativeProperty(Class, TEXT("Animations"), &UWidgetBlueprint::Animations, CPF_InstancedReference);
	AddNativeProperty(Class, TEXT("WidgetVariableNameToGuidMap"), &UWidgetBlueprint::WidgetVariableNameToGuidMap);
})

UBaseWidgetBlueprint::UBaseWidgetBlueprint()
{
	WidgetTree = CreateDefaultSubobject<UWidgetTree>(TEXT("WidgetTree"));
	// Without this flag, Modify on the tree would record nothing for undo.
	WidgetTree->SetFlags(RF_Transactional);
}

TArray<UWidget*> UBaseWidgetBlueprint::GetAllSourceWidgets() const
{
	TArray<UWidget*> Widgets;
	if (WidgetTree)
	{
		WidgetTree->GetAllWidgets(Widgets);
	}
	return Widgets;
}

void UBaseWidgetBlueprint::ForEachSourceWidget(TFunctionRef<void(UWidget*)> Fn) const
{
	// The loop runs over a separate array, so Fn may add or remove widgets in the tree without
	// disturbing it.
	for (UWidget* Widget : GetAllSourceWidgets())
	{
		Fn(Widget);
	}
}

void UWidgetBlueprint::OnVariableAdded(const FName& VariableName)
{
	// A name already in the map keeps its GUID, so a repeated call changes nothing.
	if (!WidgetVariableNameToGuidMap.Contains(VariableName))
	{
		WidgetVariableNameToGuidMap.Add(VariableName, FGuid::NewGuid());
	}
}

void UWidgetBlueprint::OnVariableRenamed(const FName& OldName, const FName& NewName)
{
	FGuid Guid;
	if (const FGuid* Existing = WidgetVariableNameToGuidMap.Find(OldName))
	{
		// The GUID is copied before Remove, which invalidates the pointer into the map.
		Guid = *Existing;
		WidgetVariableNameToGuidMap.Remove(OldName);
	}
	else
	{
		Guid = FGuid::NewGuid();
	}
	// Add replaces an entry already under NewName. Renaming "Title" to "Header" leaves only
	// "Header", with the GUID "Title" had; an unknown old name gives "Header" a fresh one.
	WidgetVariableNameToGuidMap.Add(NewName, Guid);
}

void UWidgetBlueprint::OnVariableRemoved(const FName& VariableName)
{
	WidgetVariableNameToGuidMap.Remove(VariableName);
}

UClass* UWidgetBlueprint::GetBlueprintClass() const
{
	return UWidgetBlueprintGeneratedClass::StaticClass();
}

void UWidgetBlueprint::ForEachGeneratedClassVariable(TFunctionRef<void(const FBPVariableDescription&)> Visit) const
{
	// One description serves every widget (a tree of thousands of widgets is common, and it is listed at every class
	// rebuild): only the name, class and GUID differ between them.
	const TArray<UWidget*> Widgets = GetAllSourceWidgets();
	TSet<FName> Listed;
	Listed.Reserve(Widgets.Num());
	FBPVariableDescription Variable;
	Variable.VarType.PinCategory = UEdGraphSchema_K2::PC_Object;
	Variable.PropertyFlags = CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_InstancedReference | CPF_NonTransactional;
	Variable.Category = FText::FromString(GetName());
	for (UWidget* Widget : Widgets)
	{
		bool bListed = false;
		// Add sets bListed to true when the name was already in the set, so the second of two
		// variable widgets named "Title" is skipped. The test short-circuits for widgets that are
		// not variables, so they never claim a name.
		if (!Widget->bIsVariable || (Listed.Add(Widget->GetFName(), &bListed), bListed))
		{
			continue;
		}
		Variable.VarName = Widget->GetFName();
		Variable.VarType.PinSubCategoryObject = Widget->GetClass();
		const FGuid* Guid = WidgetVariableNameToGuidMap.Find(Variable.VarName);
		// The description is reused, so a widget without a map entry must get an explicit invalid
		// GUID or it would carry the previous widget's.
		Variable.VarGuid = Guid ? *Guid : FGuid();
		Visit(Variable);
	}
}
