#pragma once

// Version texts of the product; the first is also the .UDB format mark.
constexpr const char* SOVREK_PRODUCT_VERSION = "Sovrek 02.2i";
constexpr const char* SOVREK_LOADER_VERSION = "02.2i";
constexpr const char* SOVREK_EDITION = "Users";
constexpr const char* SOVREK_RELEASE_DATE = "12/21/2006";
