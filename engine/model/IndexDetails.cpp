/*
 * Joins the two names unchanged: Orders and PK_Orders give Orders.PK_Orders.
 */
#include "engine/model/IndexDetails.h"

namespace fendrake {

Text IndexKeyName(TextView tableName, TextView indexName) { return Text(tableName) + U"." + Text(indexName); }

}  // namespace fendrake
