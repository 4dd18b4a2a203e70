#pragma once
// The maker's addresses. The main window's form definition shows them as the
// captions of its two link labels (Label9, Label11); the window tests check
// that the captions agree with these values.

inline constexpr char WebSiteAddress[] = "https://www.corvinel.example";
inline constexpr char SupportAddress[] = "support@corvinel.example";
