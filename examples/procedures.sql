/*
  Procedures of the example sales database. The comments in front of each
  procedure describe it in the help markup that the documentation reads:
  its description, its parameters, its return values, the columns of what
  it returns, an example and related objects.
*/

/*
##EX_BEGIN dbo.GetCustomer ^^
<veltrane:sql>DECLARE @found int
EXEC @found = dbo.GetCustomer @CustomerId = 42
IF @found = 1 PRINT 'No such customer'</veltrane:sql>
##EX_END
*/
-- ##BD Returns one customer by its key, with the sales region the customer belongs to.
-- ##PD @CustomerId ^^ The key of the customer to read.
-- ##RD 0 ^^ The customer exists and was returned.
-- ##RD 1 ^^ No customer has that key; nothing was returned.
-- ##RSD The customer that was asked for: one row, or none.
-- ##RS CustomerId ^^ The key of the customer.
-- ##RS Name ^^ The name of the customer as it is printed on invoices.
-- ##RS Region ^^ Two-letter code of the sales region; empty when not known.
-- ##SA dbo.AddOrder
CREATE PROCEDURE dbo.GetCustomer
    @CustomerId int
AS
BEGIN
    SELECT CustomerId, Name, Region
    FROM dbo.Customers
    WHERE CustomerId = @CustomerId
    IF @@ROWCOUNT = 0 RETURN 1
    RETURN 0
END
GO

-- ##BD Adds an order for a customer and returns the key it was given.
-- ##PD @CustomerId ^^ The customer who orders.
-- ##PD @Amount ^^ The value of the order in the currency of the customer.
-- ##RSD The new order.
-- ##RS OrderId ^^ The key given to the new order.
-- ##EX EXEC dbo.AddOrder @CustomerId = 42, @Amount = 19.90
-- ##SA dbo.GetCustomer
-- ##SA dbo.CancelOrder
CREATE PROCEDURE dbo.AddOrder
    @CustomerId int,
    @Amount     money
AS
BEGIN
    DECLARE @OrderId int
    SELECT @OrderId = ISNULL(MAX(OrderId), 0) + 1 FROM dbo.Orders
    INSERT INTO dbo.Orders (OrderId, CustomerId, OrderedOn, Amount)
    VALUES (@OrderId, @CustomerId, GETDATE(), @Amount)
    SELECT @OrderId AS OrderId
END
GO

-- ##BD Cancels an order. An order that does not exist raises an error.
-- ##PD @OrderId ^^ The key of the order to cancel.
-- ##RD 0 ^^ The order was cancelled.
-- ##RD 1 ^^ There was no such order.
-- ##EX EXEC dbo.CancelOrder @OrderId = 7
-- ##SA dbo.AddOrder
CREATE PROCEDURE dbo.CancelOrder
    @OrderId int
AS
BEGIN
    IF NOT EXISTS (SELECT 1 FROM dbo.Orders WHERE OrderId = @OrderId)
    BEGIN
        RAISERROR('The order to cancel does not exist.', 16, 1)
        RETURN 1
    END
    DELETE FROM dbo.Orders WHERE OrderId = @OrderId
    RETURN 0
END
GO
