/*
 * Names each back-office endpoint as a constant ApiEndpoint, so a caller picks a route by name and
 * the endpoint carries how to send it and read its answer. Each constant gives, in order, the
 * verb, the path, the success status, the ApiError kind of a failure, the decoding of a success
 * body (or Unread), and the dotted key path of the result in that body. checkCashier also gives a
 * fixed failure text for Kind::FixedText and the status 404.
 */
#pragma once

#include <optional>

#include "services/api_endpoint.h"
#include "services/api_error.h"

// Every endpoint of the back office: verb, path, expected status, error
// kind, decoding of a success, key path of the result.
namespace ApiRoute {

using E = ApiEndpoint;
using Kind = ApiError::Kind;
inline constexpr auto Utf8 = ApiEndpoint::Decoding::Utf8;
inline constexpr auto Declared = ApiEndpoint::Decoding::Declared;
// Unread is an empty optional, and every row that uses it has an empty key path. ApiListReading
// falls back to Utf8 when an endpoint has no decoding.
inline constexpr std::optional<ApiEndpoint::Decoding> Unread;

// Authentication and the signed-in user.
inline constexpr E signin{"POST", "/auth/v1/signin", 201, Kind::Messages, Utf8, "content"};
// Only this endpoint reads its failures as Kind::Forgot.
inline constexpr E forgotPassword{"POST", "/auth/v1/authentications/forgot_password", 201, Kind::Forgot, Unread, ""};
inline constexpr E changePassword{"POST", "/private/v1/users/change_password", 201, Kind::Message, Unread, ""};
// The value at content is read as the new token, which ApiService requires to be text before
// storing it.
inline constexpr E changeCompany{"POST", "/private/v1/users/change_company", 201, Kind::Messages, Declared, "content"};
// getProfessionals reads this list, and signin calls it after storing the sign-in values.
inline constexpr E users{"GET", "/private/v1/users/list", 200, Kind::Messages, Declared, "content"};
// Catalogue, sales and fiscal.
inline constexpr E items{"GET", "/private/v1/items/list", 200, Kind::Messages, Utf8, "content"};
inline constexpr E products{"GET", "/private/v1/products/list", 200, Kind::Messages, Utf8, "content"};
inline constexpr E productByBarcode{"GET", "/private/v1/products/get_product_by_barcode", 200, Kind::Messages, Utf8, "content"};
inline constexpr E paymentMethods{"GET", "/private/v1/payment_methods/list", 200, Kind::Messages, Utf8, "content"};
inline constexpr E cardBrands{"GET", "/private/v1/payment_method_flags/list", 200, Kind::Messages, Utf8, "content"};
// The key path reaches the integer id of the recorded sale, which postSales requires and stores.
inline constexpr E recordSale{"POST", "/private/v1/pos", 201, Kind::Messages, Declared, "content.id"};
// The %1 in the path takes the request's path value. Here that is the sale id, or the text null
// when the sale has none.
inline constexpr E cancelSale{"DELETE", "/private/v1/pos/%1", 200, Kind::False, Unread, ""};
inline constexpr E issueCfe{"PUT", "/private/v1/pos/cfe_issue", 200, Kind::Messages, Declared, "content"};
inline constexpr E sale{"GET", "/private/v1/sales/%1", 200, Kind::Messages, Utf8, "content"};
// This is the same request as sale. Only the failure kind, Exception, differs, so the caller
// chooses which reading of a failure it gets.
inline constexpr E saleShown{"GET", "/private/v1/sales/%1", 200, Kind::Exception, Utf8, "content"};
// The list sits under content.sales and is read element by element by ApiListReading.
inline constexpr E sales{"GET", "/private/v1/sales/list", 200, Kind::Messages, Utf8, "content.sales"};
inline constexpr E danfe{"POST", "/private/v1/nfces", 201, Kind::Message, Declared, "content"};
inline constexpr E emailNfe{"GET", "/private/v1/nfces/print", 200, Kind::Message, Unread, ""};
// Registers and finance.
inline constexpr E checkCashier{"GET", "/private/v1/cashiers/check_cashier", 200, Kind::FixedText, Declared, "content",
                         "Failed to load check cashiers", 404};
// This POST expects 201, while the other register changes below expect 200.
inline constexpr E openCashier{"POST", "/private/v1/cashiers", 201, Kind::Messages, Unread, ""};
inline constexpr E startAmount{"PUT", "/private/v1/cashiers/%1", 200, Kind::Messages, Unread, ""};
inline constexpr E cashierPosition{"GET", "/private/v1/cashiers/%1", 200, Kind::Messages, Utf8, "content"};
// The closing amounts travel in the query of this DELETE, not in a body.
inline constexpr E closeCashier{"DELETE", "/private/v1/cashiers", 200, Kind::Messages, Unread, ""};
inline constexpr E reopenCashier{"GET", "/private/v1/cashiers/reopen", 200, Kind::Messages, Unread, ""};
// The list of registers sits under content.cashier.
inline constexpr E cashiers{"GET", "/private/v1/cashiers/list", 200, Kind::Messages, Declared, "content.cashier"};
inline constexpr E cashierSales{"GET", "/private/v1/cashiers/%1/sales", 200, Kind::Messages, Utf8, "content"};
inline constexpr E cashierEntries{"GET", "/private/v1/cashiers/%1/entries", 200, Kind::Messages, Utf8, "content"};
inline constexpr E categories{"GET", "/private/v1/categories/list", 200, Kind::Messages, Utf8, "content.categories"};
inline constexpr E newEntry{"POST", "/private/v1/entries", 201, Kind::Messages, Unread, ""};
inline constexpr E entries{"GET", "/private/v1/entries/list", 200, Kind::Messages, Utf8, "content.entries"};
// This path has no /private/v1 prefix, unlike the entries list above.
inline constexpr E cancelEntry{"DELETE", "/entries/%1", 200, Kind::False, Unread, ""};
// Customers, stock, reports and appointments.
inline constexpr E customers{"GET", "/private/v1/contacts/list", 200, Kind::Messages, Utf8, "content.contacts"};
inline constexpr E customer{"GET", "/private/v1/contacts/%1", 200, Kind::Messages, Utf8, "content"};
inline constexpr E newCustomer{"POST", "/private/v1/contacts", 201, Kind::Messages, Unread, ""};
inline constexpr E updateCustomer{"PUT", "/private/v1/contacts/%1", 200, Kind::Messages, Unread, ""};
inline constexpr E states{"GET", "/private/v1/states/list", 200, Kind::Messages, Utf8, "content"};
inline constexpr E cities{"GET", "/private/v1/cities/list", 200, Kind::Messages, Utf8, "content"};
inline constexpr E channels{"GET", "/private/v1/channels/list", 200, Kind::Messages, Utf8, "content"};
// The key path is a top-level member, materials, not a member of content.
inline constexpr E materials{"GET", "/materials", 200, Kind::Messages, Declared, "materials"};
// This POST expects 200, not 201.
inline constexpr E newMaterial{"POST", "/materials", 200, Kind::Messages, Unread, ""};
inline constexpr E adjust{"POST", "/private/v1/adjusts/%1", 201, Kind::Messages, Unread, ""};
// The report's list sits under the top-level member professionals.
inline constexpr E salesPerProfessional{"GET", "/reports/sales_per_professional", 200, Kind::Messages, Declared, "professionals"};
inline constexpr E appointments{"GET", "/appointments", 200, Kind::Messages, Declared, "appointments"};
inline constexpr E newAppointment{"POST", "/appointments", 200, Kind::Messages, Unread, ""};
inline constexpr E updateAppointment{"PUT", "/appointments/%1", 200, Kind::Messages, Unread, ""};
// The result is decoded but has an empty key path, so the list is looked for at the top of the
// body.
inline constexpr E appointmentHistory{"GET", "/appointments/%1/history", 200, Kind::Messages, Declared, ""};
inline constexpr E services{"GET", "/private/v1/services/list", 200, Kind::Messages, Utf8, "content"};

} // namespace ApiRoute
