/*
 * Creates Widget Blueprint assets. The constructor sets the defaults, a plain UUserWidget parent
 * among them, and the longer FactoryCreateNew checks the parent class before handing creation to
 * FKismetEditorUtilities; the shorter one forwards to it.
 */
#include "WidgetBlueprintFactory.h"

#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetBlueprintGeneratedClass.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "UObject/Class.h"
#include "WidgetBlueprint.h"

DEFINE_LOG_CATEGORY_STATIC(LogWidgetBlueprintFactory, Log, All);

IMPLEMENT_CORE_INTRINSIC_CLASS(UWidgetBlueprintFactory, UFactory, {})

UWidgetBlueprintFactory::UWidgetBlueprintFactory()
{
	SupportedClass = UWidgetBlueprint::StaticClass();
	ParentClass = UUserWidget::StaticClass();
	bCreateNew = true;
	bEditAfterNew = true;
}

UObject* UWidgetBlueprintFactory::FactoryCreateNew(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context,
	FFeedbackContext* Warn, FName CallingContext)
{
	UClass* Parent = ParentClass.Get();
	// ParentClass can be changed after construction, so it is checked at each creation: null, a
	// class outside UUserWidget, or one that Blueprints cannot derive from gives a warning and a
	// null result.
	if (!Parent || !Parent->IsChildOf(UUserWidget::StaticClass()) || !FKismetEditorUtilities::CanCreateBlueprintOfClass(Parent))
	{
		UE_LOG(LogWidgetBlueprintFactory, Warning, TEXT("Cannot create a Widget Blueprint based on '%s'"), Parent ? *Parent->GetName() : TEXT("None"));
		return nullptr;
	}
	UBlueprint* Blueprint = FKismetEditorUtilities::CreateBlueprint(Parent, InParent, InName, BlueprintType, UWidgetBlueprint::StaticClass(),
		UWidgetBlueprintGeneratedClass::StaticClass(), CallingContext);
	if (Blueprint)
	{
		// SetFlags adds to the flags CreateBlueprint has already set; it clears none.
		Blueprint->SetFlags(Flags);
	}
	return Blueprint;
}

UObject* UWidgetBlueprintFactory::FactoryCreateNew(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context,
	FFeedbackContext* Warn)
{
	return FactoryCreateNew(InClass, InParent, InName, Flags, Context, Warn, NAME_None);
}
