/*
 * Declares TStrongObjectPtr ahead of its definition and holds its default template argument.
 */
#pragma once

class UObject;

namespace UEStrongObjectPtr_Private
{
	struct FInternalReferenceCollectorReferencerNameProvider;
}

template <typename ObjectType, typename ReferencerNameProvider = UEStrongObjectPtr_Private::FInternalReferenceCollectorReferencerNameProvider>
class TStrongObjectPtr;
