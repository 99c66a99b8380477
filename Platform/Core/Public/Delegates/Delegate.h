#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Templates/Function.h"
#include "Templates/SharedPointer.h"
#include "Delegates/DelegateSignatureImpl.inl"
#include <atomic>
#include <functional>
#include <tuple>

/** The object a delegate is bound to, as delegates and their users compare it. */
using FDelegateUserObjectConst = const void*;

class FDelegateHandle
{
public:
	enum EGenerateNewHandleType { GenerateNewHandle };

	FDelegateHandle() = default;
	explicit FDelegateHandle(EGenerateNewHandleType) : ID(GenerateNewID()) {}

	bool IsValid() const { return ID != 0; }
	void Reset() { ID = 0; }
	bool operator==(const FDelegateHandle& Other) const { return ID == Other.ID; }
	bool operator!=(const FDelegateHandle& Other) const { return ID != Other.ID; }
	friend uint32 GetTypeHash(const FDelegateHandle& Handle) { return GetTypeHash(Handle.ID); }

private:
	/** One counter for the whole process, so handles made in different modules never meet. */
	CORE_API static uint64 GenerateNewID();
	uint64 ID = 0;
};

template <typename FuncType> class TDelegate;
template <typename FuncType> class TMulticastDelegate;

// A single-cast delegate: one bound callable, optionally tied to the life of a shared or weak object.
template <typename Ret, typename... ParamTypes>
class TDelegate<Ret(ParamTypes...)>
{
public:
	TDelegate() = default;

	template <typename FunctorType, typename... PayloadTypes>
	static TDelegate CreateLambda(FunctorType&& Functor, PayloadTypes... Payload)
	{
		TDelegate D;
		D.Bind(MakeCall(Forward<FunctorType>(Functor), Payload...), nullptr, {});
		return D;
	}
	template <typename... PayloadTypes>
	static TDelegate CreateStatic(Ret (*Function)(ParamTypes..., PayloadTypes...), PayloadTypes... Payload)
	{
		TDelegate D;
		D.Bind(MakeCall(Function, Payload...), nullptr, {});
		return D;
	}
	template <typename UserClass, typename MethodType, typename... PayloadTypes>
	static TDelegate CreateRaw(UserClass* Object, MethodType Method, PayloadTypes... Payload)
	{
		TDelegate D;
		D.Bind(MakeCall([Object, Method](auto&&... Args) -> Ret { return (Object->*Method)(Forward<decltype(Args)>(Args)...); }, Payload...), Object, {});
		return D;
	}
	template <typename UserClass, ESPMode Mode, typename MethodType, typename... PayloadTypes>
	static TDelegate CreateSP(const TSharedRef<UserClass, Mode>& Object, MethodType Method, PayloadTypes... Payload)
	{
		TWeakPtr<UserClass, Mode> Weak(Object);
		UserClass* Raw = &Object.Get();
		TDelegate D;
		D.Bind(MakeCall([Weak, Method](auto&&... Args) -> Ret {
			TSharedPtr<UserClass, Mode> Pinned = Weak.Pin();
			return (Pinned.Get()->*Method)(Forward<decltype(Args)>(Args)...);
		}, Payload...), Raw, [Weak]() { return Weak.IsValid(); });
		return D;
	}
	template <typename UserClass, ESPMode Mode, typename MethodType, typename... PayloadTypes>
	static TDelegate CreateSP(const TSharedPtr<UserClass, Mode>& Object, MethodType Method, PayloadTypes... Payload)
	{
		return CreateSP(Object.ToSharedRef(), Method, Payload...);
	}
	template <typename UserClass, typename MethodType, typename... PayloadTypes>
	static TDelegate CreateSP(UserClass* Object, MethodType Method, PayloadTypes... Payload)
	{
		return CreateSP(StaticCastSharedRef<UserClass>(Object->AsShared()), Method, Payload...);
	}
	template <typename UserClass, typename FunctorType, typename... PayloadTypes>
	static TDelegate CreateSPLambda(const UserClass& Object, FunctorType&& Functor, PayloadTypes... Payload)
	{
		auto Weak = Object.ToWeakPtr();
		TDelegate D;
		D.Bind(MakeCall(Forward<FunctorType>(Functor), Payload...), nullptr, [Weak]() { return Weak.IsValid(); });
		return D;
	}
	// Objects of the object system expose IsValidLowLevel-style liveness through a weak object pointer;
	// binding keeps the raw pointer and the liveness test the object provides.
	template <typename UserClass, typename MethodType, typename... PayloadTypes>
	static TDelegate CreateUObject(UserClass* Object, MethodType Method, PayloadTypes... Payload)
	{
		return CreateRaw(Object, Method, Payload...);
	}
	template <typename UserClass, typename FunctorType, typename... PayloadTypes>
	static TDelegate CreateWeakLambda(UserClass* Object, FunctorType&& Functor, PayloadTypes... Payload)
	{
		TDelegate D;
		D.Bind(MakeCall(Forward<FunctorType>(Functor), Payload...), Object, {});
		return D;
	}

	template <typename... ArgsType> void BindLambda(ArgsType&&... Args) { *this = CreateLambda(Forward<ArgsType>(Args)...); }
	template <typename... ArgsType> void BindStatic(ArgsType&&... Args) { *this = CreateStatic(Forward<ArgsType>(Args)...); }
	template <typename... ArgsType> void BindRaw(ArgsType&&... Args) { *this = CreateRaw(Forward<ArgsType>(Args)...); }
	template <typename... ArgsType> void BindSP(ArgsType&&... Args) { *this = CreateSP(Forward<ArgsType>(Args)...); }
	template <typename... ArgsType> void BindUObject(ArgsType&&... Args) { *this = CreateUObject(Forward<ArgsType>(Args)...); }
	template <typename... ArgsType> void BindWeakLambda(ArgsType&&... Args) { *this = CreateWeakLambda(Forward<ArgsType>(Args)...); }

	bool IsBound() const { return static_cast<bool>(Call) && (!IsAlive || IsAlive()); }
	bool IsBoundToObject(const void* Object) const { return IsBound() && BoundObject == Object; }
	const void* GetBoundObject() const { return BoundObject; }
	void Unbind() { *this = TDelegate(); }
	FDelegateHandle GetHandle() const { return Handle; }

	Ret Execute(ParamTypes... Params) const
	{
		check(IsBound());
		return Call(Forward<ParamTypes>(Params)...);
	}
	template <typename R = Ret>
	std::enable_if_t<std::is_void_v<R>, bool> ExecuteIfBound(ParamTypes... Params) const
	{
		if (!IsBound())
		{
			return false;
		}
		Call(Forward<ParamTypes>(Params)...);
		return true;
	}

private:
	template <typename FunctorType, typename... PayloadTypes>
	static std::function<Ret(ParamTypes...)> MakeCall(FunctorType&& Functor, PayloadTypes... Payload)
	{
		if constexpr (sizeof...(PayloadTypes) == 0)
		{
			return std::function<Ret(ParamTypes...)>(Forward<FunctorType>(Functor));
		}
		else
		{
			return [Functor = std::decay_t<FunctorType>(Forward<FunctorType>(Functor)), PayloadTuple = std::make_tuple(Payload...)](ParamTypes... Params) mutable -> Ret {
				return std::apply([&](auto&... Extra) -> Ret { return Functor(Forward<ParamTypes>(Params)..., Extra...); }, PayloadTuple);
			};
		}
	}

	void Bind(std::function<Ret(ParamTypes...)> InCall, const void* InObject, std::function<bool()> InIsAlive)
	{
		Call = MoveTemp(InCall);
		BoundObject = InObject;
		IsAlive = MoveTemp(InIsAlive);
		Handle = FDelegateHandle(FDelegateHandle::GenerateNewHandle);
	}

	std::function<Ret(ParamTypes...)> Call;
	std::function<bool()> IsAlive;
	const void* BoundObject = nullptr;
	FDelegateHandle Handle;
};

// A list of delegates called in the order they were added. Broadcast works on a copy of the list,
// so a delegate may add or remove others while it runs.
template <typename... ParamTypes>
class TMulticastDelegate<void(ParamTypes...)>
{
public:
	using FDelegate = TDelegate<void(ParamTypes...)>;

	FDelegateHandle Add(const FDelegate& Delegate)
	{
		if (!Delegate.IsBound())
		{
			return FDelegateHandle();
		}
		Delegates.Add(Delegate);
		return Delegate.GetHandle();
	}
	template <typename... ArgsType> FDelegateHandle AddLambda(ArgsType&&... Args) { return Add(FDelegate::CreateLambda(Forward<ArgsType>(Args)...)); }
	template <typename... ArgsType> FDelegateHandle AddStatic(ArgsType&&... Args) { return Add(FDelegate::CreateStatic(Forward<ArgsType>(Args)...)); }
	template <typename... ArgsType> FDelegateHandle AddRaw(ArgsType&&... Args) { return Add(FDelegate::CreateRaw(Forward<ArgsType>(Args)...)); }
	template <typename... ArgsType> FDelegateHandle AddSP(ArgsType&&... Args) { return Add(FDelegate::CreateSP(Forward<ArgsType>(Args)...)); }
	template <typename... ArgsType> FDelegateHandle AddUObject(ArgsType&&... Args) { return Add(FDelegate::CreateUObject(Forward<ArgsType>(Args)...)); }
	template <typename... ArgsType> FDelegateHandle AddWeakLambda(ArgsType&&... Args) { return Add(FDelegate::CreateWeakLambda(Forward<ArgsType>(Args)...)); }

	bool Remove(FDelegateHandle Handle)
	{
		return Handle.IsValid() && Delegates.RemoveAll([Handle](const FDelegate& D) { return D.GetHandle() == Handle; }) > 0;
	}
	int32 RemoveAll(const void* Object)
	{
		return Delegates.RemoveAll([Object](const FDelegate& D) { return D.GetBoundObject() == Object; });
	}
	void Clear() { Delegates.Empty(); }
	bool IsBound() const { return Delegates.ContainsByPredicate([](const FDelegate& D) { return D.IsBound(); }); }
	bool IsBoundToObject(const void* Object) const
	{
		return Delegates.ContainsByPredicate([Object](const FDelegate& D) { return D.IsBoundToObject(Object); });
	}

	void Broadcast(ParamTypes... Params) const
	{
		const TArray<FDelegate> Snapshot = Delegates;
		for (const FDelegate& D : Snapshot)
		{
			if (D.IsBound() && ContainsHandle(D.GetHandle()))
			{
				D.Execute(Params...);
			}
		}
	}

private:
	bool ContainsHandle(FDelegateHandle Handle) const
	{
		return Delegates.ContainsByPredicate([Handle](const FDelegate& D) { return D.GetHandle() == Handle; });
	}
	TArray<FDelegate> Delegates;
};

using FSimpleDelegate = TDelegate<void()>;
using FSimpleMulticastDelegate = TMulticastDelegate<void()>;

#define DECLARE_DELEGATE(Name) using Name = TDelegate<void()>
#define DECLARE_DELEGATE_OneParam(Name, P1) using Name = TDelegate<void(P1)>
#define DECLARE_DELEGATE_TwoParams(Name, P1, P2) using Name = TDelegate<void(P1, P2)>
#define DECLARE_DELEGATE_ThreeParams(Name, P1, P2, P3) using Name = TDelegate<void(P1, P2, P3)>
#define DECLARE_DELEGATE_FourParams(Name, P1, P2, P3, P4) using Name = TDelegate<void(P1, P2, P3, P4)>
#define DECLARE_DELEGATE_FiveParams(Name, P1, P2, P3, P4, P5) using Name = TDelegate<void(P1, P2, P3, P4, P5)>
#define DECLARE_DELEGATE_RetVal(R, Name) using Name = TDelegate<R()>
#define DECLARE_DELEGATE_RetVal_OneParam(R, Name, P1) using Name = TDelegate<R(P1)>
#define DECLARE_DELEGATE_RetVal_TwoParams(R, Name, P1, P2) using Name = TDelegate<R(P1, P2)>
#define DECLARE_DELEGATE_RetVal_ThreeParams(R, Name, P1, P2, P3) using Name = TDelegate<R(P1, P2, P3)>
#define DECLARE_MULTICAST_DELEGATE(Name) using Name = TMulticastDelegate<void()>
#define DECLARE_MULTICAST_DELEGATE_OneParam(Name, P1) using Name = TMulticastDelegate<void(P1)>
#define DECLARE_MULTICAST_DELEGATE_TwoParams(Name, P1, P2) using Name = TMulticastDelegate<void(P1, P2)>
#define DECLARE_MULTICAST_DELEGATE_ThreeParams(Name, P1, P2, P3) using Name = TMulticastDelegate<void(P1, P2, P3)>
#define DECLARE_MULTICAST_DELEGATE_FourParams(Name, P1, P2, P3, P4) using Name = TMulticastDelegate<void(P1, P2, P3, P4)>
#define DECLARE_TS_MULTICAST_DELEGATE(Name) DECLARE_MULTICAST_DELEGATE(Name)
#define DECLARE_TS_MULTICAST_DELEGATE_OneParam(Name, P1) DECLARE_MULTICAST_DELEGATE_OneParam(Name, P1)
#define DECLARE_EVENT(Owner, Name) using Name = TMulticastDelegate<void()>
#define DECLARE_EVENT_OneParam(Owner, Name, P1) using Name = TMulticastDelegate<void(P1)>
#define DECLARE_EVENT_TwoParams(Owner, Name, P1, P2) using Name = TMulticastDelegate<void(P1, P2)>
#define DECLARE_EVENT_ThreeParams(Owner, Name, P1, P2, P3) using Name = TMulticastDelegate<void(P1, P2, P3)>
