/*
 * Opens a material for editing by cloning it, expression by expression, and building the node
 * graph on the clone. InitMaterialEditor has to run first, since it sets both material pointers
 * that the rest of the class hands out or keeps alive. The update calls do no work on the
 * material; they append their own name to a list that can be read back.
 */
#include "MaterialEditor.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "MaterialGraph/MaterialGraph.h"
#include "MaterialGraph/MaterialGraphSchema.h"
#include "Materials/Material.h"
#include "Materials/MaterialExpression.h"
#include "Templates/Casts.h"
#include "UObject/Package.h"

namespace MaterialEditorWorkingCopy
{
	// Redirects a link from an original expression to its copy; an unconnected input, or one whose
	// source is not in the map, stays as it is.
	void RemapInput(FExpressionInput& Input, const TMap<UMaterialExpression*, UMaterialExpression*>& CopyOf)
	{
		if (UMaterialExpression* const* Copy = Input.Expression ? CopyOf.Find(Input.Expression) : nullptr)
		{
			Input.Expression = *Copy;
		}
	}

	/**
	 * A copy of the material and its expressions in the transient package, its links pointing at the copies. The copy
	 * takes part in undo: the editor's changes to it are undone there, the asset is only changed on apply.
	 */
	UMaterial* Duplicate(UMaterial* Original)
	{
		// Original serves as the template, so the new object starts with its property values. That
		// includes the pointers to its graph and expressions, which is why both are cleared next.
		UMaterial* Copy = NewObject<UMaterial>(GetTransientPackage(), UMaterial::StaticClass(), NAME_None, RF_Transient | RF_Transactional, Original);
		Copy->MaterialGraph = nullptr;
		Copy->Expressions.Reset();
		TMap<UMaterialExpression*, UMaterialExpression*> CopyOf;
		for (UMaterialExpression* Expression : Original->GetExpressions())
		{
			if (!Expression)
			{
				continue;
			}
			// The name can be kept because the outer differs. The template also brings along input
			// links that still lead to the original expressions.
			UMaterialExpression* ExpressionCopy = NewObject<UMaterialExpression>(Copy, Expression->GetClass(), Expression->GetFName(), RF_Transactional, Expression);
			ExpressionCopy->Material = Copy;
			Copy->Expressions.Add(ExpressionCopy);
			CopyOf.Add(Expression, ExpressionCopy);
		}
		// A second pass is needed because an expression may read one that comes later in the list
		// and had no copy yet during the first.
		for (UMaterialExpression* ExpressionCopy : Copy->Expressions)
		{
			for (int32 Index = 0; Index < ExpressionCopy->CountInputs(); ++Index)
			{
				if (FExpressionInput* Input = ExpressionCopy->GetInput(Index))
				{
					RemapInput(*Input, CopyOf);
				}
			}
		}
		// The material's own inputs came from the template too and still point into the original
		// graph.
		for (int32 Property = 0; Property < MP_MAX; ++Property)
		{
			if (FExpressionInput* Input = Copy->GetExpressionInputForProperty(EMaterialProperty(Property)))
			{
				RemapInput(*Input, CopyOf);
			}
		}
		return Copy;
	}
}

void FMaterialEditor::InitMaterialEditor(const EToolkitMode::Type Mode, const TSharedPtr<IToolkitHost>& InitToolkitHost, UMaterial* InMaterial)
{
	OriginalMaterial = InMaterial;
	Material = MaterialEditorWorkingCopy::Duplicate(InMaterial);
	UMaterialGraph* Graph = Cast<UMaterialGraph>(
		FBlueprintEditorUtils::CreateNewGraph(Material, NAME_None, UMaterialGraph::StaticClass(), UMaterialGraphSchema::StaticClass()));
	// Material and graph are tied together in both directions before RebuildGraph, which is given
	// no arguments.
	Graph->Material = Material;
	Material->MaterialGraph = Graph;
	Graph->RebuildGraph();
	// The toolkit is opened for the asset itself, while the graph and GetMaterialInterface work
	// with the copy.
	InitAssetEditor(Mode, InitToolkitHost, GetToolkitFName(), {InMaterial});
}

FText FMaterialEditor::GetBaseToolkitName() const
{
	return FText::FromString(TEXT("Material Editor"));
}

UMaterialInterface* FMaterialEditor::GetMaterialInterface() const
{
	return Material;
}

void FMaterialEditor::UpdateMaterialAfterGraphChange()
{
	ReceivedNotifications.Add(TEXT("UpdateMaterialAfterGraphChange"));
}

void FMaterialEditor::ForceRefreshExpressionPreviews()
{
	ReceivedNotifications.Add(TEXT("ForceRefreshExpressionPreviews"));
}

void FMaterialEditor::NotifyExternalMaterialChange()
{
	ReceivedNotifications.Add(TEXT("NotifyExternalMaterialChange"));
}

// The editor is not a UObject, so the collector does not see its members by itself; unreported,
// the working copy could be collected while the editor is open.
void FMaterialEditor::AddReferencedObjects(FReferenceCollector& Collector)
{
	Collector.AddReferencedObject(OriginalMaterial);
	Collector.AddReferencedObject(Material);
}
