// What the editor's node menus offer of anim graph nodes, and where they may be placed.

#include "AnimGraphNode_Base.h"
#include "AnimationGraphSchema.h"
#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraph/EdGraph.h"

void UAnimGraphNode_Base::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	UClass* ActionKey = GetClass();
	if (!IsSinkNode() && ActionRegistrar.IsOpenForRegistration(ActionKey))
	{
		ActionRegistrar.AddBlueprintAction(ActionKey, UBlueprintNodeSpawner::Create(ActionKey));
	}
}

FText UAnimGraphNode_Base::GetMenuCategory() const
{
	const FString& Category = GetClass()->GetMetaData(TEXT("Category"));
	return FText::FromString(Category.IsEmpty() ? FString(TEXT("Animation")) : Category);
}

bool UAnimGraphNode_Base::CanCreateUnderSpecifiedSchema(const UEdGraphSchema* DesiredSchema) const
{
	return DesiredSchema && DesiredSchema->IsA<UAnimationGraphSchema>();
}
