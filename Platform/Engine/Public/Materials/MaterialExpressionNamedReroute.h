#pragma once

#include "CoreMinimal.h"
#include "MaterialExpressionIO.h"
#include "Materials/MaterialExpressionRerouteBase.h"
#include "Misc/Guid.h"
#include "Templates/Casts.h"

class UMaterialExpressionNamedRerouteDeclaration;

/** What a named reroute's declaration and its usages share: usages find their declaration by its variable GUID. */
class UMaterialExpressionNamedRerouteBase : public UMaterialExpressionRerouteBase
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionNamedRerouteBase, UMaterialExpressionRerouteBase, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialExpressionNamedRerouteBase() = default;

protected:
	/** The declaration of that variable among the expressions, other than this one. */
	template <typename ExpressionsArrayType>
	UMaterialExpressionNamedRerouteDeclaration* FindDeclarationInArray(const FGuid& VariableGuid, const ExpressionsArrayType& Expressions) const;
	/** The declaration of that variable in the material (or function) the expression belongs to. */
	ENGINE_API UMaterialExpressionNamedRerouteDeclaration* FindDeclarationInMaterial(const FGuid& VariableGuid) const;
};

/** Names the value of its input, which usages of the same variable give anywhere in the graph without a wire. */
class UMaterialExpressionNamedRerouteDeclaration : public UMaterialExpressionNamedRerouteBase
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionNamedRerouteDeclaration, UMaterialExpressionNamedRerouteBase, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialExpressionNamedRerouteDeclaration();

	FExpressionInput Input;
	FName Name;
	FLinearColor NodeColor;
	/** The variable's identity, which usages refer to. */
	FGuid VariableGuid;

	ENGINE_API virtual void PostInitProperties() override;
	ENGINE_API virtual void PostLoad() override;
	ENGINE_API virtual void GetCaption(TArray<FString>& OutCaptions) const override;
	/**
	 * A copy pasted next to the declaration it was copied from takes a variable and a name of its own, and the usages
	 * pasted with it follow it.
	 */
	ENGINE_API virtual void PostCopyNode(const TArray<UMaterialExpression*>& CopiedExpressions) override;

private:
	void UpdateVariableGuid(bool bForceGeneration);
	void MakeNameUnique();
};

/** Gives the value of its declaration's input. */
class UMaterialExpressionNamedRerouteUsage : public UMaterialExpressionNamedRerouteBase
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionNamedRerouteUsage, UMaterialExpressionNamedRerouteBase, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialExpressionNamedRerouteUsage() = default;

	TObjectPtr<UMaterialExpressionNamedRerouteDeclaration> Declaration;
	FGuid DeclarationGuid;

	ENGINE_API virtual void GetCaption(TArray<FString>& OutCaptions) const override;
	/** A pasted usage reads the declaration pasted with it, else the material's declaration of its variable. */
	ENGINE_API virtual void PostCopyNode(const TArray<UMaterialExpression*>& CopiedExpressions) override;

private:
	bool IsDeclarationValid() const;
};

template <typename ExpressionsArrayType>
inline UMaterialExpressionNamedRerouteDeclaration* UMaterialExpressionNamedRerouteBase::FindDeclarationInArray(const FGuid& VariableGuid, const ExpressionsArrayType& Expressions) const
{
	for (UMaterialExpression* Expression : Expressions)
	{
		UMaterialExpressionNamedRerouteDeclaration* Declaration = Cast<UMaterialExpressionNamedRerouteDeclaration>(Expression);
		if (Declaration && this != Declaration && Declaration->VariableGuid == VariableGuid)
		{
			return Declaration;
		}
	}
	return nullptr;
}
